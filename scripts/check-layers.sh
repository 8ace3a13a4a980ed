#!/usr/bin/env bash
# Fails when a C++ source in git includes a file of a layer above its own.
#
# The layers, lowest first: engine, framework, game, then the executable and the benchmarks on top. Each layer may
# include its own files and those of the layers below it, never the ones above:
#
#   engine/      tests/engine/     bench/workload/   tests/support/     engine
#   framework/   tests/framework/                                       framework (and engine)
#   game/        tests/game/                                            game (and both below)
#   app/         bench/ (the rest)                                      anything
#
# The code of the three layers (engine/, framework/, game/) never includes a test's or a benchmark's file either.
# An include is looked up as the compiler does: beside the including file, then under tests/ (for tests), then
# under the source root. Includes that resolve to no file of the tree (system headers) are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - <<'PYTHON'
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path.cwd()
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
RANK = {"engine": 0, "framework": 1, "game": 2, "top": 3}

# (path prefix, layer), longest prefixes first
LAYERS = [
    ("tests/engine/", "engine"),
    ("tests/framework/", "framework"),
    ("tests/game/", "game"),
    ("tests/support/", "engine"),
    ("bench/workload/", "engine"),
    ("engine/", "engine"),
    ("framework/", "framework"),
    ("game/", "game"),
    ("app/", "top"),
    ("bench/", "top"),
    ("tests/", "top"),
    ("tools/", "top"),
]
LIBRARY_CODE = ("engine/", "framework/", "game/")


def layer_of(path):
    for prefix, layer in LAYERS:
        if path.startswith(prefix):
            return layer
    return None


def resolve(source, name, files):
    """The tree's file that `#include "name"` in `source` reads, or None."""
    folder = str(pathlib.PurePosixPath(source).parent)
    candidates = [f"{folder}/{name}"]
    if source.startswith("tests/"):
        candidates.append(f"tests/{name}")
    candidates.append(name)
    for candidate in candidates:
        normal = str(pathlib.PurePosixPath(candidate))
        # "a/../b" is what the compiler would open; keep it simple and only fold leading folders away
        parts = []
        for part in normal.split("/"):
            if part == ".." and parts:
                parts.pop()
            elif part != ".":
                parts.append(part)
        normal = "/".join(parts)
        if normal in files:
            return normal
    return None


def main():
    listed = subprocess.run(["git", "ls-files", "*.cpp", "*.h", "*.inl"], cwd=ROOT, check=True,
                            capture_output=True, text=True).stdout.split()
    files = set(listed)
    faults = []
    for source in listed:
        own = layer_of(source)
        if own is None:
            continue
        text = (ROOT / source).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            target = resolve(source, name, files)
            if target is None:
                continue
            theirs = layer_of(target)
            if theirs is None:
                continue
            if RANK[theirs] > RANK[own]:
                faults.append(f"{source}:{number}: {own} includes \"{name}\" ({theirs}), a layer above it")
            elif source.startswith(LIBRARY_CODE) and not target.startswith(LIBRARY_CODE):
                faults.append(f"{source}:{number}: library code includes \"{name}\" ({target}), not library code")
    if faults:
        print("layers: includes that point up a layer (the layers: engine < framework < game < app):")
        for fault in faults:
            print(f"  {fault}")
        return 1
    print(f"layers: every include of the {len(listed)} C++ sources points at its own layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
PYTHON
