#!/usr/bin/env bash
# Builds the libraries of the browser build into a cache folder outside the clone, once per machine, and prints
# that folder (the prefix CMake is pointed at: include/, lib/, lib/cmake/).
#
#   SDL2, Bullet, SQLite, Dear ImGui   compiled with emcc from Debian's source packages (scripts/web/sources.sh)
#   GLM, nlohmann-json, spdlog, fmt,   header-only: copied from their Debian packages' /usr/include folders (the
#   CLI11, stb                         browser build must not see the machine's own system headers)
#
# The folder is keyed by the source packages' versions and the emscripten version
# ($RACE_WEB_CACHE, default ~/.cache/race-web/<key>), so later builds and CI runs reuse it; a new version of any of
# them builds a new folder. Static libraries, no threads (SDL's objects would refuse shared memory otherwise).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
SOURCES=$ROOT/build-web/sources
JOBS=${RACE_WEB_JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$( { echo "emscripten $emver"; echo "recipe $(cat scripts/web/libs.sh | sha1sum | cut -c1-8)";
  bash scripts/web/sources.sh "$SOURCES" versions; } | tr ' ' '-' | tr '\n' '_' |
  sed 's/[^A-Za-z0-9._+-]/-/g; s/_$//')
PREFIX=${RACE_WEB_CACHE:-$HOME/.cache/race-web}/$(echo "$key" | sha1sum | cut -c1-16)
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "web libs: $*" >&2; }
log "building into $PREFIX ($key)"
declare -A SRC
while read -r name folder; do SRC[$name]=$folder; done < <(bash scripts/web/sources.sh "$SOURCES")
rm -rf "$PREFIX.tmp"
mkdir -p "$PREFIX.tmp"/{include,lib/cmake,obj}
P=$PREFIX.tmp
echo "$key" > "$P/key.txt"

# Compiles the .c/.cpp files given on stdin into $P/obj/$1/, JOBS at a time; the rest of the arguments are flags.
compile() {
  local out=$P/obj/$1
  shift
  mkdir -p "$out"
  # One object per source, named by its path, so equal file names in two folders cannot collide.
  xargs -P "$JOBS" -I{} sh -c 'f={}; o="$0/$(echo "$f" | tr / _).o"; case "$f" in *.c) c=emcc;; *) c=em++;; esac;
    exec $c "$@" -c "$f" -o "$o"' "$out" "$@"
}

# -- header-only libraries from their Debian packages ---------------------------------------------------------
for d in glm nlohmann spdlog fmt CLI stb; do cp -r "/usr/include/$d" "$P/include/"; done
# Emscripten 3.1.6's libc++ has the coroutine types only under std::experimental; clang 14 runs C++20 coroutines
# on them. The standard header, naming them in std:
cat > "$P/include/coroutine" <<'HEADER'
#pragma once
// <coroutine> for emscripten 3.1.6's libc++, which has the types only as <experimental/coroutine>.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
HEADER

# -- SDL2 -------------------------------------------------------------------------------------------------------
S=${SRC[libsdl2]}
log "SDL2 from $S"
(
  cd "$S/src"
  ls ./*.c atomic/*.c audio/*.c audio/disk/*.c audio/dummy/*.c audio/emscripten/*.c cpuinfo/*.c dynapi/*.c \
    events/*.c file/*.c filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c joystick/*.c \
    joystick/emscripten/*.c joystick/virtual/*.c libm/*.c loadso/dlopen/*.c locale/*.c locale/emscripten/*.c \
    misc/*.c misc/emscripten/*.c power/*.c power/emscripten/*.c render/*.c render/software/*.c \
    render/opengles2/*.c sensor/*.c sensor/dummy/*.c stdlib/*.c thread/*.c thread/generic/*.c timer/*.c \
    timer/unix/*.c video/*.c video/emscripten/*.c video/yuv2rgb/*.c |
    sed "s|^\./||; s|^|$S/src/|" | compile sdl2 -O2 -DNDEBUG -I"$S/include" \
      -idirafter "$S/src/video/khronos"
)
mkdir -p "$P/include/SDL2"
cp "$S"/include/*.h "$P/include/SDL2/"
emar rcs "$P/lib/libSDL2.a" "$P"/obj/sdl2/*.o
mkdir -p "$P/lib/cmake/SDL2"
cat > "$P/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 for the browser, compiled from Debian's source package by scripts/web/libs.sh.
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_prefix}/include/SDL2;\${_sdl2_prefix}/include")
endif()
set(SDL2_FOUND TRUE)
CMAKE

# -- Bullet ------------------------------------------------------------------------------------------------------
S=${SRC[bullet]}
log "Bullet from $S"
for lib in LinearMath BulletCollision BulletDynamics; do
  find "$S/src/$lib" -name '*.cpp' | compile "$lib" -O2 -DNDEBUG -I"$S/src" -w
  emar rcs "$P/lib/lib$lib.a" "$P/obj/$lib"/*.o
done
mkdir -p "$P/include/bullet"
(cd "$S/src" && find . -name '*.h' -exec cp --parents {} "$P/include/bullet/" \;)

# -- SQLite ------------------------------------------------------------------------------------------------------
S=${SRC[sqlite3]}
log "SQLite from $S"
mkdir -p "$P/obj/sqlite-amalgamation"
# The source package has no amalgamation; its own build makes one with the host's compiler and tclsh.
(cd "$P/obj/sqlite-amalgamation" && "$S/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null 2>&1)
cp "$P/obj/sqlite-amalgamation/sqlite3.h" "$P/include/"
echo "$P/obj/sqlite-amalgamation/sqlite3.c" | compile sqlite3 -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -w
emar rcs "$P/lib/libsqlite3.a" "$P"/obj/sqlite3/*.o

# -- Dear ImGui --------------------------------------------------------------------------------------------------
S=${SRC[imgui]}
log "Dear ImGui from $S"
mkdir -p "$P/include/imgui/backends"
cp "$S"/*.h "$P/include/imgui/"
cp "$S/backends/imgui_impl_sdl.h" "$S/backends/imgui_impl_opengl3.h" "$S/backends/imgui_impl_opengl3_loader.h" \
  "$P/include/imgui/backends/"
# ImGui 1.86 picks OpenGL ES 2 under emscripten unless told otherwise; WebGL 2 runs the ES 3 path.
printf '%s\n' "$S/imgui.cpp" "$S/imgui_draw.cpp" "$S/imgui_tables.cpp" "$S/imgui_widgets.cpp" "$S/imgui_demo.cpp" \
  "$S/backends/imgui_impl_sdl.cpp" "$S/backends/imgui_impl_opengl3.cpp" |
  compile imgui -O2 -DNDEBUG -DIMGUI_IMPL_OPENGL_ES3 -I"$S" -I"$P/include/SDL2" -I"$P/include"
emar rcs "$P/lib/libimgui.a" "$P"/obj/imgui/*.o

rm -rf "$P/obj"
touch "$P/.complete"
rm -rf "$PREFIX"
mv "$P" "$PREFIX"
log "done"
echo "$PREFIX"
