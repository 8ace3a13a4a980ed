#!/usr/bin/env bash
# Fails when the race content under content/ is not what tools/courses/make_courses.py writes: the generator runs
# into a temporary folder, every file it writes must match the committed one, and every committed file that says it
# was written by the generator must still be written. Needs no git checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 tools/courses/make_courses.py --out "$out" >/dev/null
status=0
while IFS= read -r -d '' f; do
  rel=${f#"$out"/}
  if [ ! -f "content/$rel" ]; then
    echo "content/$rel: written by the generator but not committed"
    status=1
  elif ! cmp -s "$f" "content/$rel"; then
    echo "content/$rel: differs from what the generator writes:"
    diff -u "content/$rel" "$f" | head -20 || true
    status=1
  fi
done < <(find "$out" -type f -print0 | sort -z)
while IFS= read -r f; do
  rel=${f#content/}
  if [ ! -f "$out/$rel" ]; then
    echo "$f: marked as generated, but the generator no longer writes it"
    status=1
  fi
done < <(grep -rl --include='*.json' '^// Written by tools/courses/make_courses.py' content | sort)
if [ $status -ne 0 ]; then
  echo "content: run python3 tools/courses/make_courses.py and commit the result (docs/courses.md)"
  exit 1
fi
echo "content: the generated race content matches tools/courses/make_courses.py ($(find "$out" -type f | wc -l) files)"
