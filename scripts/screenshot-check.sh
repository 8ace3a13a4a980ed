#!/usr/bin/env bash
# Draws a scene in a real window and checks that the saved frame is a picture, not a blank screen.
# Builds nothing: give it a build folder that holds app/race. Without a display it starts a virtual one (Xvfb, on a
# free display number); drawing uses Mesa's software renderer either way.
#
#   scripts/screenshot-check.sh BUILD_DIR [PICTURE.png]
#
# The picture goes to BUILD_DIR/showcase.png unless named. The check reads the colour count that `race` logs when
# it saves the frame (a blank or flat frame has a handful; the Showcase scene has thousands) and the PNG's own
# size. MIN_COLOURS (default 1000) sets the bar. RACE_ARGS says what to draw (default: the Showcase scene's 90th
# frame); e.g. RACE_ARGS="--scene Level1 --autoplay --frames 600" pictures a race in progress.
set -euo pipefail

BUILD_DIR=${1:?usage: scripts/screenshot-check.sh BUILD_DIR [PICTURE.png]}
PICTURE=${2:-$BUILD_DIR/showcase.png}
MIN_COLOURS=${MIN_COLOURS:-1000}
RACE_ARGS=${RACE_ARGS:---scene Showcase --frames 90}
RACE="$BUILD_DIR/app/race"
if [ ! -x "$RACE" ]; then
  echo "screenshot-check: no $RACE; build the race target first" >&2
  exit 1
fi

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "screenshot-check: no DISPLAY and no Xvfb (scripts/setup.sh installs it)" >&2
    exit 1
  fi
  # Xvfb picks a free display number itself and writes it to file descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$WORK/display" ]; then
    echo "screenshot-check: Xvfb did not start:" >&2
    cat "$WORK/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$WORK/display")"
fi

mkdir -p "$(dirname "$PICTURE")"
rm -f "$PICTURE"
# A sanitizer build would count the display libraries' lifetime allocations as leaks at exit; the tests check ours.
status=0
LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 600 \
  "$RACE" $RACE_ARGS --screenshot "$PICTURE" --data-dir "$WORK/data" >"$WORK/race.log" 2>&1 ||
  status=$?
cat "$WORK/race.log"
if [ "$status" -ne 0 ]; then
  echo "screenshot-check: race exited with status $status" >&2
  exit 1
fi
if [ ! -s "$PICTURE" ]; then
  echo "screenshot-check: no picture was saved to $PICTURE" >&2
  exit 1
fi

# "saved the last frame to '...' (540×960, 18383 colours)"
colours=$(sed -n 's/.*saved the last frame to .*, \([0-9][0-9]*\) colours).*/\1/p' "$WORK/race.log" | tail -n1)
if [ -z "$colours" ]; then
  echo "screenshot-check: race did not report the saved frame" >&2
  exit 1
fi
# The PNG header's width and height (bytes 16..23, big-endian).
read -r width height < <(od -An -tu1 -j16 -N8 "$PICTURE" |
  awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
if [ "$width" -lt 64 ] || [ "$height" -lt 64 ]; then
  echo "screenshot-check: $PICTURE is only ${width}x${height} pixels" >&2
  exit 1
fi
if [ "$colours" -lt "$MIN_COLOURS" ]; then
  echo "screenshot-check: $PICTURE has only $colours colours (at least $MIN_COLOURS expected): a blank frame?" >&2
  exit 1
fi
echo "screenshot-check: $PICTURE is ${width}x${height} with $colours colours: OK"
