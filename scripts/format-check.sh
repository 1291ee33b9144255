#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format 14
# (Debian's) makes of it with the checked-in .clang-format, and shows how it
# differs. The build folders (build*/ at the top) are not part of the tree.
# With --fix it formats the files in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format-check: clang-format is not installed (scripts/setup-debian.sh --tests)" >&2
  exit 2
fi
cd "$root"
mapfile -d '' files < <(find . \( -path './build*' -o -path ./.git -o -name node_modules \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi
# One run names the files that differ; each of those is then shown as a diff.
mapfile -t differing < <("$format" --style=file --dry-run "${files[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
for file in "${differing[@]}"; do
  "$format" --style=file "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - ||
    true
done
if ((${#differing[@]})); then
  echo "format-check: ${#differing[@]} files differ from .clang-format" \
    "(scripts/format-check.sh --fix formats them)" >&2
  exit 1
fi
