# Every dependency comes from Debian's packages (see scripts/setup.sh); nothing is vendored.
if(EMSCRIPTEN)
  # The browser build has its own (scripts/web.sh).
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
# The analytics collector and the remote configuration are reached over HTTPS (engine/services/HttpClient). A build
# for a platform without libcurl or threads (the browser) turns RACE_NETWORK off: the events then stay on the device.
option(RACE_NETWORK "Send the analytics events to a collector over HTTPS (libcurl)" ON)
if(RACE_NETWORK)
  find_package(CURL REQUIRED)
endif()
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Dear ImGui: Debian ships the core as a static library and the platform/renderer backends as sources.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
# Debian builds libimgui against the shared stb library (stb_truetype and friends live in libstb).
find_library(STB_LIBRARY stb REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
set(IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(imgui_backends STATIC
  ${IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp
  ${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp)
target_include_directories(imgui_backends SYSTEM PUBLIC ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(imgui_backends PUBLIC ${IMGUI_LIBRARY} ${STB_LIBRARY} SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})
set_target_properties(imgui_backends PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_deps INTERFACE ${BULLET_LIBRARIES})

# The GL loader: epoxy on the desktop (cmake/WebDependencies.cmake: none in the browser).
add_library(race_gl INTERFACE)
target_link_libraries(race_gl INTERFACE PkgConfig::EPOXY)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
