#!/usr/bin/env bash
# Installs a build into a fresh folder and plays the first level from there, headless, started from another
# folder: the installed game must find its own content (bin/race reads share/race/content), not the source tree's.
#
#   scripts/install-check.sh BUILD_DIR
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: scripts/install-check.sh BUILD_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

cmake --install "$BUILD_DIR" --prefix "$WORK/race" >/dev/null
mkdir "$WORK/data"
cd /
if ! "$WORK/race/bin/race" --headless --autoplay --levels 1 --data-dir "$WORK/data" >"$WORK/out.txt" 2>&1; then
  echo "install-check: the installed game failed:" >&2
  cat "$WORK/out.txt" >&2
  exit 1
fi
grep '^level=' "$WORK/out.txt"
echo "install-check: the installed game ran from / and won its first level"
