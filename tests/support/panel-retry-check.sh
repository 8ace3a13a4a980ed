#!/usr/bin/env bash
# Loses level 1 through the developers' control panel before its race, then lets the autoplay pilot retry it: the
# lose screen's TRY AGAIN reloads the same level (still level 1), and the pilot wins it.
#
#   tests/support/panel-retry-check.sh RACE_BINARY
set -euo pipefail
RACE=${1:?usage: panel-retry-check.sh RACE_BINARY}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
"$RACE" --headless --dev --autoplay --panel FailScoreReward --seed 7 --data-dir "$WORK/data" >"$WORK/out.txt" \
  2>"$WORK/log.txt" || status=$?
fail() {
  echo "panel-retry-check: $1; the log:" >&2
  grep -v 'Analytics\|PublisherSdk' "$WORK/log.txt" | tail -n 30 >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "race exited with status $status"
# The flow, in order: the level ready, the panel's loss, the retry, the same level ready again, the win.
flow=$(grep -o 'Level 0 Ready\|Control panel: FailScoreReward\|Level Ended : Failure\|tapping retry\|Level Ended : Success' \
  "$WORK/log.txt" | tr '\n' '|')
expected='Level 0 Ready|Control panel: FailScoreReward|Level Ended : Failure|tapping retry|Level 0 Ready|Level Ended : Success|'
[ "$flow" = "$expected" ] || fail "the flow was '$flow', expected '$expected'"
grep -q '^level=1 result=SUCCESS ' "$WORK/out.txt" || fail "level 1 was not won after the retry"
if grep -q '\[error\]' "$WORK/log.txt"; then fail "the game logged errors"; fi
echo "panel-retry-check: level 1 lost through the panel, retried and won"
