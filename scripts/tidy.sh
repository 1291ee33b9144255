#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy on the C++ sources changed
# since BASE (default: where this branch left main), and on those changed in
# the working tree, through the test build's compile commands (build-test/,
# configured first when it is missing). A changed header is checked through
# every source of the test build that includes it directly. Exits non-zero
# when clang-tidy reports anything. About 3 s a source on one core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-$(git -C "$root" merge-base HEAD main)}
build="$root/build-test"
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is not installed (scripts/setup-debian.sh --tests)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then cmake -S "$root" --preset test >/dev/null; fi
cd "$root"
mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)
# The sources the test build compiles, and of them those changed or
# including a changed header directly.
mapfile -t compiled < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])
' "$build/compile_commands.json" | sort -u)
sources=()
for file in "${compiled[@]}"; do
  relative=${file#"$root"/}
  for name in "${changed[@]}"; do
    if [ "$relative" = "$name" ] ||
      { [[ $name == *.h ]] && grep -q "#include \"$name\"" "$file"; }; then
      sources+=("$file")
      break
    fi
  done
done
if ((${#sources[@]} == 0)); then
  echo "tidy: no changed sources"
  exit 0
fi
echo "tidy: ${#sources[@]} sources"
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "${TIDY_JOBS:-4}" "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    --warnings-as-errors='*' \
    2>/dev/null
