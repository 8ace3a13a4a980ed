#!/usr/bin/env bash
# Lets the game play itself headless over the shipped levels from a fresh installation and checks that every
# level ends in SUCCESS: one summary line per level, exit status 0.
#
#   tests/support/autoplay-check.sh RACE_BINARY LEVELS
set -euo pipefail
RACE=${1:?usage: autoplay-check.sh RACE_BINARY LEVELS}
LEVELS=${2:?usage: autoplay-check.sh RACE_BINARY LEVELS}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
"$RACE" --headless --autoplay --levels "$LEVELS" --seed 7 --data-dir "$WORK/data" >"$WORK/out.txt" 2>"$WORK/log.txt" ||
  status=$?
grep '^level=' "$WORK/out.txt" || true
if [ "$status" -ne 0 ]; then
  echo "autoplay-check: race exited with status $status; its log:" >&2
  tail -n 40 "$WORK/log.txt" >&2
  exit 1
fi
won=$(grep -c '^level=[0-9]* result=SUCCESS time=[0-9.]* place=[0-9]*/[0-9]*\( difficulty=[0-9]*\)\{0,1\} hazards=[0-9]* pickups=[0-9]*$' "$WORK/out.txt" || true)
if [ "$won" -ne "$LEVELS" ]; then
  echo "autoplay-check: $won of $LEVELS levels won" >&2
  exit 1
fi
# The levels follow one another as the menus show them: 1, 2, 3, ...
expected=$(seq -s' ' 1 "$LEVELS")
shown=$(sed -n 's/^level=\([0-9]*\) .*/\1/p' "$WORK/out.txt" | tr '\n' ' ' | sed 's/ $//')
if [ "$shown" != "$expected" ]; then
  echo "autoplay-check: levels played were '$shown', expected '$expected'" >&2
  exit 1
fi
if grep -q '\[error\]' "$WORK/log.txt"; then
  echo "autoplay-check: the game logged errors:" >&2
  grep '\[error\]' "$WORK/log.txt" | head -n 20 >&2
  exit 1
fi
echo "autoplay-check: $LEVELS levels won"
