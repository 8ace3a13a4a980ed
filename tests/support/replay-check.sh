#!/usr/bin/env bash
# Records an autoplay session of two levels through the real command line, replays it headless in a fresh data
# folder and checks that the replay writes the same summary lines, event log and stored settings; then that a
# damaged recording, or a shaping option given with --replay, is refused with its message and plays nothing.
#
#   tests/support/replay-check.sh RACE_BINARY
set -euo pipefail
RACE=${1:?usage: replay-check.sh RACE_BINARY}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "replay-check: $*" >&2
  exit 1
}

"$RACE" --headless --autoplay --levels 2 --seed 5 --data-dir "$WORK/a" --record "$WORK/s.replay" >"$WORK/a.out" \
  2>"$WORK/a.log" || fail "the recorded run failed: $(tail -n 5 "$WORK/a.log")"
"$RACE" --headless --replay "$WORK/s.replay" --data-dir "$WORK/b" >"$WORK/b.out" 2>"$WORK/b.log" ||
  fail "the replay failed: $(grep -i 'error' "$WORK/b.log" | head -n 5)"
[ "$(grep -c '^level=[12] result=SUCCESS' "$WORK/a.out")" -eq 2 ] || fail "the recorded run did not win twice"
cmp -s "$WORK/a.out" "$WORK/b.out" || fail "the summary lines differ: $(diff "$WORK/a.out" "$WORK/b.out")"
cmp -s "$WORK/a/analytics_events.jsonl" "$WORK/b/analytics_events.jsonl" || fail "the event logs differ"
[ "$("$RACE" --print-settings --data-dir "$WORK/a")" = "$("$RACE" --print-settings --data-dir "$WORK/b")" ] ||
  fail "the stored settings differ"

# A changed byte: refused, nothing played, exit status 2.
sed '2s/POINTER_DOWN/POINTER_UP/' "$WORK/s.replay" >"$WORK/bad.replay"
status=0
"$RACE" --headless --replay "$WORK/bad.replay" --data-dir "$WORK/c" >"$WORK/c.out" 2>"$WORK/c.err" || status=$?
[ "$status" -eq 2 ] || fail "a damaged replay ended with status $status, not 2"
grep -q "the checksum does not match the lines above it (the file is damaged); nothing is played" "$WORK/c.err" ||
  fail "a damaged replay said: $(cat "$WORK/c.err")"
[ ! -s "$WORK/c.out" ] || fail "a damaged replay played"

status=0
"$RACE" --headless --replay "$WORK/s.replay" --seed 6 --data-dir "$WORK/d" 2>"$WORK/d.err" || status=$?
[ "$status" -eq 2 ] && grep -q -- "--replay: --seed comes from the recording; leave it out" "$WORK/d.err" ||
  fail "--seed with --replay: status $status, $(cat "$WORK/d.err")"
echo "replay-check: the replay matched its recording; a damaged one was refused"
