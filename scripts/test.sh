#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. RACE_SANITIZE=1 builds with ASan and UBSan (in build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${RACE_SANITIZE:-0}" = "1" ]; then
  export BUILD_DIR=build-asan
  bash scripts/build.sh -DRACE_SANITIZE=ON -DRACE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
else
  bash scripts/build.sh
fi
BUILD_DIR=${BUILD_DIR:-build}
# Tests that open a window use a virtual display with Mesa's software renderer when there is no display.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export DISPLAY=:97
  sleep 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
# Leak checks ignore what D-Bus, Mesa and X keep until exit.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
