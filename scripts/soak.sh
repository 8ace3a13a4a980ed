#!/usr/bin/env bash
# Soak: LEVELS (default 1000) autoplayed levels in one headless process, resident memory sampled every few
# seconds. Prints the samples' first, lowest, highest and last figures and fails when memory grows by more
# than GROWTH_MB (default 8) from the first sample taken after the first level to the last.
# Usage: scripts/soak.sh [BUILD_DIR] [LEVELS] [GROWTH_MB]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
LEVELS=${2:-1000}
GROWTH_MB=${3:-8}
DATA=$(mktemp -d)
OUT=$(mktemp)
trap 'rm -rf "$DATA" "$OUT"' EXIT
"$BUILD/app/race" --headless --autoplay --levels "$LEVELS" --seed 7 --data-dir "$DATA" >"$OUT" 2>/dev/null &
PID=$!
samples=()
while kill -0 "$PID" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$PID/status" 2>/dev/null || true)
  played=$(grep -c '^level=' "$OUT" || true)
  # Samples from the end of the first level on: start-up (loading, first scene) is not growth.
  if [ -n "$rss" ] && [ "$played" -ge 1 ]; then samples+=("$rss"); fi
  sleep 2
done
wait "$PID" && status=0 || status=$?
played=$(grep -c '^level=' "$OUT" || true)
won=$(grep -c 'result=SUCCESS' "$OUT" || true)
if [ ${#samples[@]} -eq 0 ]; then echo "soak: no samples (played $played levels, exit $status)"; exit 1; fi
printf '%s\n' "${samples[@]}" | awk -v played="$played" -v won="$won" -v status="$status" -v growth="$GROWTH_MB" '
  NR == 1 { first = $1; lo = $1; hi = $1 }
  { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1; last = $1 }
  END {
    printf "soak: %d levels played, %d won, exit %d; RSS MB first %.1f, min %.1f, max %.1f, last %.1f (%d samples)\n",
           played, won, status, first / 1024, lo / 1024, hi / 1024, last / 1024, NR
    if ((last - first) / 1024 > growth) { print "soak: memory grew by more than " growth " MB"; exit 1 }
  }'
[ "$status" -eq 0 ]
