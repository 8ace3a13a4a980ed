#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz/) and runs each for SECONDS (default 20) on a corpus made
# from the shipped content. Usage: scripts/fuzz.sh [SECONDS] [JOBS]
# CI runs a short round; run it longer by hand (scripts/fuzz.sh 3600 4). An input that crashes a target is kept
# in fuzz/crashes/<target>/: replay it with build-fuzz/fuzz/fuzz_<target> FILE, fix the fault, and add the case
# to the target's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-20}
JOBS=${2:-1}
BUILD=$PWD/build-fuzz
CRASHES=$PWD/fuzz/crashes
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRACE_FUZZ=ON \
  -DRACE_BUILD_TESTS=OFF -DRACE_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}" --target fuzz_content fuzz_remote_config fuzz_settings

CORPUS="$BUILD/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS/content" "$CORPUS/remote_config" "$CORPUS/settings"
# Content: the kind byte (0 scene, 1 template, 2 record, 3 build list) and the shipped file.
n=0
for kind_dir in "0:content/scenes" "1:content/templates" "2:content/records"; do
  kind=${kind_dir%%:*}; dir=${kind_dir#*:}
  while IFS= read -r -d '' f; do
    n=$((n + 1)); { printf "\\x0$kind"; cat "$f"; } >"$CORPUS/content/$kind-$n.json"
  done < <(find "$dir" -name '*.json' -print0)
done
{ printf '\x03'; cat content/build.json; } >"$CORPUS/content/3-build.json"
# Remote configuration: the shapes the docs describe.
printf '{"banned_lvl1": "3, 7", "banned_lvl2": "None"}' >"$CORPUS/remote_config/lists.json"
printf '{"banned_lvl1": 3, "flag": true, "list": [1, 2], "nothing": null}' >"$CORPUS/remote_config/kinds.json"
# Settings: a database the game itself wrote.
python3 - "$CORPUS/settings/game.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value)")
db.executemany("INSERT INTO settings VALUES(?, ?)", [("LEVEL_ID", 3), ("Currency", 120), ("Highscore", 55),
               ("firstLaunch", 1), ("fetched_once", 1), ("banned_lvl1", "3, 7"), ("last_cam_zoom", 0.5)])
db.execute("PRAGMA user_version = 1")
db.commit()
PY

# Parallel jobs write their logs (fuzz-N.log) to the working folder: keep them in the build folder.
PARALLEL=()
if [ "$JOBS" -gt 1 ]; then PARALLEL=(-jobs="$JOBS" -workers="$JOBS"); fi
status=0
for target in content remote_config settings; do
  mkdir -p "$CRASHES/$target"
  echo "fuzz: $target for ${SECONDS_PER_TARGET}s"
  if ! (cd "$BUILD" && ASAN_OPTIONS=detect_leaks=0 "$BUILD/fuzz/fuzz_$target" "$CORPUS/$target" \
    -max_total_time="$SECONDS_PER_TARGET" "${PARALLEL[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$CRASHES/$target/" -print_final_stats=1 2>"$BUILD/fuzz-$target.log"); then
    echo "fuzz: $target FAILED; the input is in fuzz/crashes/$target/, the log in $BUILD/fuzz-$target.log"
    tail -40 "$BUILD/fuzz-$target.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz-$target.log" | tail -2 || true
done
exit $status
