#!/usr/bin/env bash
# The command line refuses what it cannot honour, with a message and a non-zero exit, and --print-settings
# leaves the data folder as it was, damaged or not; a scene with no race ends an autoplay run as failed.
#
#   tests/support/cli-check.sh RACE_BINARY CONTENT_DIR
set -uo pipefail
RACE=${1:?usage: cli-check.sh RACE_BINARY CONTENT_DIR}
CONTENT=${2:?usage: cli-check.sh RACE_BINARY CONTENT_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# expect NAME STATUS TEXT -- ARGS...: runs race with ARGS, checks its exit status and that its output has TEXT.
expect() {
  local name=$1 want=$2 text=$3
  shift 4
  local got=0
  "$RACE" "$@" >"$WORK/out.txt" 2>&1 || got=$?
  if [ "$got" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$WORK/out.txt"; }; then
    echo "cli-check: $name: exit $got (expected $want), output:" >&2
    tail -n 15 "$WORK/out.txt" >&2
    echo "  expected to contain: $text" >&2
    failures=$((failures + 1))
  fi
}

touch "$WORK/a-file"
expect EmptyDataDir 2 "--data-dir: the folder name is empty" -- --headless --frames 1 --data-dir ""
expect DataDirIsAFile 2 "--data-dir '$WORK/a-file': not a folder" -- --headless --frames 1 --data-dir "$WORK/a-file"
expect DataDirCannotBeMade 2 "cannot create the folder" -- --headless --frames 1 --data-dir /proc/race-data
# /proc refuses new files even to root, as a read-only folder does to a player.
expect DataDirReadOnly 2 "--data-dir '/proc': the folder cannot be written" -- --headless --frames 1 --data-dir /proc
expect UnknownKey 2 "no key named 'Enter'; the key names are A, B, C" -- --headless --frames 1 \
  --data-dir "$WORK/data" --key Enter@1
expect KnownKey 0 "" -- --headless --frames 2 --data-dir "$WORK/data" --key F1@0 --key Space@0
expect BadDrag 2 "--drag '1,2:3@1+1': expected X1,Y1:X2,Y2@SECONDS+DURATION" -- --headless --frames 1 \
  --data-dir "$WORK/data" --drag 1,2:3@1+1
expect Drag 0 "" -- --headless --frames 2 --data-dir "$WORK/data" --drag 270,300:400,300@0+0.01
expect SetNeedsDev 2 "stored settings can be written from the command line only in development builds (add --dev)" \
  -- --headless --frames 1 --data-dir "$WORK/data" --set IA_DIFFICULTY_Opponents=2
expect SetBadForm 2 "--set '=3': expected KEY=VALUE" -- --headless --dev --frames 1 --data-dir "$WORK/data" --set =3
# A stored AI difficulty past the profiles falls back to the default one, which is stored again.
expect SetBadDifficulty 0 "using the default profile Normal" -- --headless --dev --frames 3 --data-dir "$WORK/ai" \
  --scene Level1 --set IA_DIFFICULTY_Opponents=9
expect SetBadDifficultyStoredAgain 0 "IA_DIFFICULTY_Opponents = 2 (int)" -- --print-settings --data-dir "$WORK/ai"
expect ShowcaseHasNoRace 1 "result=NO_RACE" -- --headless --autoplay --scene Showcase --data-dir "$WORK/data"

# A level scene the loader refuses: the run fails with the loader's message instead of waiting on the entry scene.
cp -r "$CONTENT" "$WORK/content"
echo '{"objects": [{"name": "Course", "sizee": 1}]}' >"$WORK/content/scenes/Level1.json"
refused="Scene 'Level1.json': object 'Course': unknown key 'sizee'"
expect RefusedLevelScene 1 "$refused" -- --headless --frames 100 --content-dir "$WORK/content" --data-dir "$WORK/d1"
expect RefusedLevelSceneWithAutoplay 1 "result=STOPPED" -- --headless --autoplay --content-dir "$WORK/content" \
  --data-dir "$WORK/d2"

# A settings file whose key index disagrees with its table: listing it changes nothing in the folder.
mkdir -p "$WORK/damaged"
python3 - "$WORK/damaged/settings.db" <<'PY'
import sqlite3, sys
path = sys.argv[1]
db = sqlite3.connect(path)
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value)")
db.executemany("INSERT INTO settings VALUES(?, ?)", [("LEVEL_ID", 3), ("Currency", 120), ("Highscore", 55)])
db.execute("PRAGMA user_version = 1")
db.commit()
root = db.execute("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'").fetchone()[0]
db.close()
data = bytearray(open(path, "rb").read())
at = data.find(b"LEVEL_ID", (root - 1) * 4096, root * 4096)
data[at:at + 8] = b"LEVEL_IX"
open(path, "wb").write(data)
PY
before=$(cd "$WORK/damaged" && ls -la --time-style=+ . && sha256sum ./*)
expect PrintSettingsOfADamagedFile 0 "LEVEL_ID = 3 (int)" -- --print-settings --data-dir "$WORK/damaged"
after=$(cd "$WORK/damaged" && ls -la --time-style=+ . && sha256sum ./*)
if [ "$before" != "$after" ]; then
  echo "cli-check: --print-settings changed the data folder:" >&2
  diff <(echo "$before") <(echo "$after") >&2
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "cli-check: $failures case(s) failed" >&2
  exit 1
fi
echo "cli-check: every case passed"
