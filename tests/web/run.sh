#!/usr/bin/env bash
# Serves the built page (scripts/web.sh build) on 127.0.0.1 and plays it in headless chromium as a phone
# (phone.test.mjs). puppeteer-core comes from npm (package-lock.json) and drives Debian's chromium; no browser is
# downloaded. Screenshots and measurements go to build-web/test/.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SITE=$(realpath "${1:-$HERE/../../build-web/site}")
OUT=$(realpath -m "${2:-$HERE/../../build-web/test}")
# Optional: the desktop game's autoplay lines of the same levels, whose outcomes the browser's must match.
[ -n "${RACE_DESKTOP_SUMMARY:-}" ] && export RACE_DESKTOP_SUMMARY=$(realpath "$RACE_DESKTOP_SUMMARY")
cd "$HERE"
[ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE" >/dev/null 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/')" 2>/dev/null && break
  sleep 0.1
done
node phone.test.mjs "http://127.0.0.1:$PORT" "$OUT" "$SITE"
