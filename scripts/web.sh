#!/usr/bin/env bash
# The game in a browser, in one command: installs what is missing, builds the WebAssembly game and serves it.
#
#   bash scripts/web.sh          build, then serve on http://127.0.0.1:8080/ (RACE_WEB_PORT, RACE_WEB_HOST)
#   bash scripts/web.sh build    build only: the page is build-web/site/ (index.html, race.js, .wasm, .data)
#   bash scripts/web.sh test     build, then play it in headless chromium as a phone (tests/web/)
#
# The page takes the game's options from its address: /?autoplay&levels=3&seed=7 runs as
# `race --autoplay --levels 3 --seed 7` would. The libraries are built once per machine into ~/.cache/race-web/
# (scripts/web/libs.sh); Debian's source packages and the build live in build-web/ inside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
MODE=${1:-serve}
PORT=${RACE_WEB_PORT:-8080}
HOST=${RACE_WEB_HOST:-127.0.0.1}
JOBS=${RACE_WEB_JOBS:-4}
SITE=$ROOT/build-web/site

# -- what the browser build needs from Debian ---------------------------------------------------------------------
PACKAGES=(emscripten cmake ninja-build python3 dpkg-dev tcl make build-essential
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev)
[ "$MODE" = test ] && PACKAGES+=(chromium)
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
if [ "$MODE" = test ] && ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# emcc runs its JavaScript tools with the machine's node, which must find Debian's modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# -- build --------------------------------------------------------------------------------------------------------
PREFIX=$(RACE_WEB_JOBS=$JOBS bash scripts/web/libs.sh)
# MinSizeRel: the game compiled for size (-Os), as a phone downloads it; cmake/WebApp.cmake links it with -Oz.
emcmake cmake -S . -B build-web/game -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
  -DRACE_BUILD_TESTS=OFF -DRACE_BUILD_BENCH=OFF >/dev/null
cmake --build build-web/game -j "$JOBS"
mkdir -p "$SITE"
cp build-web/game/app/race.html "$SITE/index.html"
cp build-web/game/app/race.js build-web/game/app/race.wasm build-web/game/app/race.data "$SITE/"
echo "web: the page is in $SITE"

case "$MODE" in
build) ;;
test) bash tests/web/run.sh "$SITE" ;;
serve)
  echo "web: serving http://$HOST:$PORT/ (Ctrl-C stops; README.md says how to open it from a phone)"
  exec python3 -m http.server "$PORT" --bind "$HOST" --directory "$SITE"
  ;;
*)
  echo "web: unknown mode '$MODE' (build, test or serve)" >&2
  exit 2
  ;;
esac
