#!/usr/bin/env bash
# Kill -9 check: KILLS (default 100) times, start an autoplay run on the same data folder and kill it with
# SIGKILL after a random moment of up to MAX_SECONDS (default 20). After every kill: the settings database
# passes SQLite's integrity check, the stored level never goes back, and the analytics event log holds valid
# JSON lines except torn ones, of which each kill adds at most one (the last line at the moment of the kill).
# Usage: scripts/kill-check.sh [BUILD_DIR] [KILLS] [MAX_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
KILLS=${2:-100}
MAX_SECONDS=${3:-20}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
RANDOM=18
for ((i = 1; i <= KILLS; i++)); do
  "$BUILD/app/race" --headless --autoplay --levels 1000 --data-dir "$DATA" >/dev/null 2>&1 &
  pid=$!
  sleep "$((RANDOM % MAX_SECONDS)).$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  python3 - "$DATA" "$i" <<'PY' || exit 1
import json, os, sqlite3, sys
data, kill = sys.argv[1], int(sys.argv[2])
state_file = os.path.join(data, "kill-check.json")
state = json.load(open(state_file)) if os.path.exists(state_file) else {"level": 0, "torn": 0}
db_path = os.path.join(data, "settings.db")
level = 0
if os.path.exists(db_path):
    db = sqlite3.connect(db_path)
    verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
    if verdict != "ok":
        sys.exit(f"kill {kill}: integrity check failed: {verdict}")
    row = db.execute("SELECT value FROM settings WHERE key = 'LEVEL_ID'").fetchone()
    level = row[0] if row else 0
    db.close()
if level < state["level"]:
    sys.exit(f"kill {kill}: the stored level went back from {state['level']} to {level}")
torn = 0
log_path = os.path.join(data, "analytics_events.jsonl")
lines = open(log_path, "rb").read().split(b"\n") if os.path.exists(log_path) else []
ends_torn = bool(lines) and lines[-1] != b""
for n, line in enumerate(lines):
    if not line:
        continue
    try:
        if not isinstance(json.loads(line), dict):
            raise ValueError
    except ValueError:
        torn += 1
if torn > state["torn"] + 1 or (torn == state["torn"] + 1 and not ends_torn):
    sys.exit(f"kill {kill}: {torn} invalid lines in the event log (before this kill: {state['torn']})")
state = {"level": level, "torn": torn, "levels_seen": state.get("levels_seen", []) + [level]}
json.dump(state, open(state_file, "w"))
PY
done
python3 - "$DATA" "$KILLS" <<'PY'
import json, os, sys
state = json.load(open(os.path.join(sys.argv[1], "kill-check.json")))
print(f"kill-check: {sys.argv[2]} kills; integrity ok every time; stored level {state['levels_seen'][0]} -> "
      f"{state['level']}, never back; torn event-log lines {state['torn']} (each the last line at its kill)")
PY
