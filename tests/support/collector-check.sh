#!/usr/bin/env bash
# The game against the development collector (tools/collector.py) on 127.0.0.1: a played level's events all reach
# the collector's store exactly once, across sessions, as the local event log holds them; the remote configuration
# is fetched and stored for the next launch, then answered 304, then kept when the collector is gone; the key is in
# no log, no file and no store; plain HTTP needs the development option, and HTTPS checks the certificate.
#
#   tests/support/collector-check.sh RACE_BINARY SOURCE_DIR
set -uo pipefail
RACE=${1:?usage: collector-check.sh RACE_BINARY SOURCE_DIR}
SOURCE=${2:?usage: collector-check.sh RACE_BINARY SOURCE_DIR}
WORK=$(mktemp -d)
COLLECTOR_PID=
stop_collector() {
  if [ -n "$COLLECTOR_PID" ]; then kill "$COLLECTOR_PID" 2>/dev/null; wait "$COLLECTOR_PID" 2>/dev/null; fi
  COLLECTOR_PID=
}
trap 'stop_collector; rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "collector-check: $*" >&2
  failures=$((failures + 1))
}

KEY="k3y-$RANDOM-of-the-studio-never-logged"
DATA="$WORK/data"
echo '{"banned_lvl1": "2", "banned_lvl2": "None"}' >"$WORK/config.json"

# start_collector [ARGS...]: starts the collector on a free port; PORT is set once it listens.
start_collector() {
  rm -f "$WORK/port"
  COLLECTOR_KEY="$KEY" python3 "$SOURCE/tools/collector.py" --store "$WORK/store" --port 0 \
    --port-file "$WORK/port" --config "$WORK/config.json" "$@" >>"$WORK/collector.txt" 2>&1 &
  COLLECTOR_PID=$!
  for _ in $(seq 200); do [ -s "$WORK/port" ] && break; sleep 0.05; done
  PORT=$(cat "$WORK/port" 2>/dev/null)
  [ -n "$PORT" ] || fail "the collector did not start: $(cat "$WORK/collector.txt")"
}

# play NAME ARGS...: one headless run against the collector; its output goes to WORK/NAME.txt.
play() {
  local name=$1
  shift
  RACE_COLLECTOR_KEY="$KEY" "$RACE" --headless --data-dir "$DATA" --collector "http://127.0.0.1:$PORT" \
    --collector-plain-http "$@" >"$WORK/$name.txt" 2>&1 || fail "$name: exit $? ($(tail -n 3 "$WORK/$name.txt"))"
}

# compare: every event of the local log is in the store once, as the log holds it; prints "missing=N twice=N".
compare() {
  python3 - "$DATA/analytics_events.jsonl" "$WORK/store/events.jsonl" <<'PY'
import json, sys
def read(path):
    out = []
    try:
        for line in open(path, encoding="utf-8"):
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if isinstance(event, dict):
                out.append(event)
    except FileNotFoundError:
        pass
    return out
local, stored = read(sys.argv[1]), read(sys.argv[2])
ids = [e["id"] for e in stored]
twice = len(ids) - len(set(ids))
by_id = {e["id"]: e for e in stored}
missing = sum(1 for e in local if by_id.get(e.get("id")) != e)
print("missing=%d twice=%d events=%d" % (missing, twice, len(local)))
PY
}

# -- a played level, then more sessions: every event once --------------------------------------------------------
start_collector
play level --autoplay --levels 1 --seed 7
grep -q "Analytics upload: events go to the collector at 'http://127.0.0.1:$PORT' (key set)" "$WORK/level.txt" ||
  fail "level: the game did not say where its events go"
cmp -s "$DATA/remote_config.json" "$WORK/config.json" || fail "level: the fetched configuration was not stored"
[ -s "$DATA/remote_config.etag" ] || fail "level: the configuration's ETag was not stored"
play second --frames 30 --seed 8
grep -q "Remote configuration: unchanged on the collector" "$WORK/second.txt" ||
  fail "second session: the configuration was not answered 304"
# Short sessions until the store holds the whole log (each sends what the last one's quit left): at most 5.
for run in 1 2 3 4 5; do
  result=$(compare)
  case "$result" in missing=0\ *) break ;; esac
  play "again$run" --frames 30 --seed "$run"
done
result=$(compare)
case "$result" in
  "missing=0 twice=0 "*) ;;
  *) fail "sessions: the store does not hold the local log once: $result" ;;
esac
events=${result##*events=}
[ "$events" -ge 10 ] || fail "sessions: only $events events were written"

# -- the collector gone: the stored configuration is kept and used ------------------------------------------------
stop_collector
play gone --frames 30
grep -q "the stored copy is kept" "$WORK/gone.txt" || fail "gone: no word that the stored copy is kept"
grep -q "Remote configuration read from '$DATA/remote_config.json'" "$WORK/gone.txt" ||
  fail "gone: the stored configuration was not read"
# Back again: what the offline session wrote arrives.
start_collector
play back --frames 30
result=$(compare)
case "$result" in "missing=0 twice=0 "*) ;; *) fail "back: $result" ;; esac

# -- the key: in no output, no file of the data folder, no store --------------------------------------------------
if grep -rqF -- "$KEY" "$WORK"/*.txt "$DATA" "$WORK/store"; then
  fail "the key was found in: $(grep -rlF -- "$KEY" "$WORK"/*.txt "$DATA" "$WORK/store" | tr '\n' ' ')"
fi

# -- plain HTTP without the development option, and HTTPS with a certificate nobody vouches for -------------------
RACE_COLLECTOR_KEY="$KEY" "$RACE" --headless --frames 5 --data-dir "$WORK/plain" \
  --collector "http://127.0.0.1:$PORT" >"$WORK/plain.txt" 2>&1
grep -q "plain http:// is refused; use https://" "$WORK/plain.txt" || fail "plain: plain HTTP was not refused"
stop_collector
if openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/tls.key" -out "$WORK/tls.crt" -days 1 \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" >/dev/null 2>&1; then
  mv "$WORK/store" "$WORK/store-http"
  start_collector --tls-cert "$WORK/tls.crt" --tls-key "$WORK/tls.key"
  RACE_COLLECTOR_KEY="$KEY" "$RACE" --headless --frames 30 --data-dir "$WORK/tls" \
    --collector "https://127.0.0.1:$PORT" >"$WORK/tls.txt" 2>&1
  grep -qi "certificate" "$WORK/tls.txt" || fail "tls: no word of the certificate: $(grep -i upload "$WORK/tls.txt")"
  [ ! -s "$WORK/store/events.jsonl" ] || fail "tls: events were sent to a collector whose certificate is not trusted"
  stop_collector
else
  echo "collector-check: openssl cannot make a certificate; the HTTPS check is left out" >&2
fi

if [ "$failures" -ne 0 ]; then
  echo "collector-check: $failures check(s) failed; the collector said:" >&2
  tail -n 20 "$WORK/collector.txt" >&2
  exit 1
fi
echo "collector-check: every event reached the collector once ($events events); config fetched, 304, kept; key kept out"
