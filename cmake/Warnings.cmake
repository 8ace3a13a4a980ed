# race_warnings(target): our warning set, PRIVATE so that dependants are not affected.
function(race_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Wno-unused-parameter -Wno-missing-field-initializers)
  if(RACE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(RACE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
