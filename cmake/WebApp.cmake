# race_web_page(target): links the game as a web page (scripts/web.sh): <target>.html, .js, .wasm and .data, the
# content packed in .data at /content (found as `content` beside the program, as on the desktop).
function(race_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/engine/platform/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    # the one frame loop runs as it is: Present() waits for the page's next frame
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME=1
    # a phone downloads the page: binaryen shrinks the module for size, Asyncify's instrumentation included
    -Oz
    -lidbfs.js
    --pre-js ${web}/pre.js
    --shell-file ${web}/shell.html
    # Debian's emcc fails to minify the page at -O1 and above
    -sMINIFY_HTML=0
    --preload-file ${PROJECT_SOURCE_DIR}/content@/content)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/shell.html)
endfunction()
