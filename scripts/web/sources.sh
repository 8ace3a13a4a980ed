#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries the browser build compiles itself (SDL2, Bullet, SQLite,
# Dear ImGui) into $1 (default build-web/sources), through a private source list kept in that folder: the machine's
# own apt configuration is only read (for its archive), never changed. Prints nothing but the unpacked folders, one
# per line, as "package folder".
set -euo pipefail
cd "$(dirname "$0")/../.."
DIR=$(realpath -m "${1:-build-web/sources}")
PACKAGES=(libsdl2 bullet sqlite3 imgui)
mkdir -p "$DIR/lists/partial"

# The archive the machine already uses (deb822 or one-line entries); Debian's own otherwise.
uris() {
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
    grep -E '^(URIs:|deb )' | sed -E 's/^URIs:[[:space:]]*//; s/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//; s/[[:space:]].*//'
}
archive=$(uris | grep -v security | head -1 || true)
security=$(uris | grep security | head -1 || true)
archive=${archive:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$DIR/sources.list" <<LIST
deb-src $archive $codename main
deb-src $security $codename-security main
LIST
O=(-o "Dir::Etc::sourcelist=$DIR/sources.list" -o Dir::Etc::sourceparts=/nonexistent -o "Dir::State::Lists=$DIR/lists"
  -o Debug::NoLocking=1)
if ! ls "$DIR"/lists/*Sources* >/dev/null 2>&1; then
  apt-get "${O[@]}" update -qq >&2 2>"$DIR/update.log" || { cat "$DIR/update.log" >&2; exit 1; }
fi

# With "versions", print "package version" from the lists (the cache key) and stop.
if [ "${2:-}" = versions ]; then
  for p in "${PACKAGES[@]}"; do
    echo "$p $(apt-cache "${O[@]}" showsrc "$p" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1)"
  done
  exit 0
fi

cd "$DIR"
for p in "${PACKAGES[@]}"; do
  if ! ls -d "$DIR/$p".src/*/ >/dev/null 2>&1; then
    mkdir -p "$DIR/$p.src"
    (cd "$DIR/$p.src" && apt-get "${O[@]}" source --download-only -qq "$p" >&2 2>"$DIR/$p.log" &&
      dpkg-source -x ./*.dsc >&2 2>>"$DIR/$p.log" || { cat "$DIR/$p.log" >&2; exit 1; })
  fi
  echo "$p $(ls -d "$DIR/$p".src/*/ | head -1)"
done
