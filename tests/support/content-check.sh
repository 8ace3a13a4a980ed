#!/usr/bin/env bash
# Where the game finds its content: --content-dir, else `content` beside the executable, else the installed
# <prefix>/share/race/content next to <prefix>/bin/race; without any, one clear message and exit status 1. Each case
# runs a copy of the executable, started from / so that the current folder plays no part.
#
#   tests/support/content-check.sh RACE_BINARY CONTENT_DIR
set -euo pipefail
RACE=${1:?usage: content-check.sh RACE_BINARY CONTENT_DIR}
CONTENT=$(cd "${2:?usage: content-check.sh RACE_BINARY CONTENT_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# expect NAME STATUS TEXT COMMAND...: the command exits with STATUS and says TEXT (on either stream)
expect() {
  local name=$1 want=$2 text=$3
  shift 3
  local status=0
  (cd / && "$@") >"$WORK/out.txt" 2>&1 || status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" "$WORK/out.txt"; then
    echo "content-check: $name: exit status $status (wanted $want), output without '$text':" >&2
    tail -n 20 "$WORK/out.txt" >&2
    failures=$((failures + 1))
  else
    echo "content-check: $name: ok"
  fi
}

mkdir -p "$WORK/alone" "$WORK/beside" "$WORK/installed/bin" "$WORK/installed/share/race" "$WORK/data"
cp "$RACE" "$WORK/alone/race"
cp "$RACE" "$WORK/beside/race"
ln -s "$CONTENT" "$WORK/beside/content"
cp "$RACE" "$WORK/installed/bin/race"
ln -s "$CONTENT" "$WORK/installed/share/race/content"
run=(--headless --frames 3 --data-dir "$WORK/data")

expect "no content anywhere" 1 "no content folder: neither '$WORK/alone/content' nor '$WORK/share/race/content'" \
  "$WORK/alone/race" "${run[@]}"
expect "--content-dir names it" 0 "Level 0 Ready" "$WORK/alone/race" "${run[@]}" --content-dir "$CONTENT"
expect "--content-dir without a build list" 1 "--content-dir '$WORK/data': not a content folder (it has no build.json)" \
  "$WORK/beside/race" "${run[@]}" --content-dir "$WORK/data"
expect "content beside the executable" 0 "Level 0 Ready" "$WORK/beside/race" "${run[@]}"
expect "installed content" 0 "Level 0 Ready" "$WORK/installed/bin/race" "${run[@]}"

exit $((failures > 0))
