# The browser build's dependencies (emcmake): the same target names as on the desktop, from the prefix that
# scripts/web/libs.sh builds (SDL2, Bullet, SQLite and Dear ImGui compiled from Debian's source packages; the
# header-only libraries copied from their Debian packages). Pass it as -DCMAKE_FIND_ROOT_PATH=PREFIX.
list(GET CMAKE_FIND_ROOT_PATH 0 RACE_WEB_PREFIX)
if(NOT EXISTS ${RACE_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "The browser build needs the prefix of scripts/web/libs.sh as -DCMAKE_FIND_ROOT_PATH=PREFIX")
endif()
set(_inc ${RACE_WEB_PREFIX}/include)
set(_lib ${RACE_WEB_PREFIX}/lib)

# The layers are linked whole (cmake/Layers.cmake); wasm-ld takes the same flags as the desktop's linker.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The game reads its command line and content files with C++ exceptions.
add_compile_options(-fexceptions)
# the coroutine types of emscripten's libc++ are the experimental ones (see scripts/web/libs.sh)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# the warnings are chosen for the desktop compiler (cmake/Warnings.cmake)
add_compile_options(-Wno-unknown-warning-option)
add_link_options(-fexceptions)

find_package(SDL2 CONFIG REQUIRED)
# Header-only: one target each, as their Debian packages' CMake files name them.
foreach(_target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${_target} INTERFACE IMPORTED)
  set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_inc})
endforeach()
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_inc}
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_inc}
  INTERFACE_LINK_LIBRARIES fmt::fmt)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${_lib}/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${_inc})
add_library(Threads::Threads INTERFACE IMPORTED)
# The browser's GL is emscripten's own (WebGL 2 behind the OpenGL ES 3 headers): nothing to load.
add_library(race_gl INTERFACE)

add_library(imgui_backends STATIC IMPORTED)
set_target_properties(imgui_backends PROPERTIES IMPORTED_LOCATION ${_lib}/libimgui.a
  INTERFACE_INCLUDE_DIRECTORIES "${_inc}/imgui;${_inc}/imgui/backends"
  INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3
  INTERFACE_LINK_LIBRARIES SDL2::SDL2)

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE ${_inc}/bullet)
target_link_libraries(bullet_deps INTERFACE ${_lib}/libBulletDynamics.a ${_lib}/libBulletCollision.a
  ${_lib}/libLinearMath.a)

set(STB_INCLUDE_DIR ${_inc}/stb)
