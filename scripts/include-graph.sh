#!/usr/bin/env bash
# Prints which of the program's folders include which (with the number of
# include lines), and fails when the folders form a cycle or a folder
# includes one above it. The folders are layered, lowest first:
#   platform; core and data (beside each other); gfx; display; scenes; app.
# A folder may include its own headers and those of any lower layer.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A layer=([platform]=0 [core]=1 [data]=1 [gfx]=2 [display]=3 [scenes]=4 [app]=5)
folders=(platform core data gfx display scenes app)

edges=$(for from in "${folders[@]}"; do
    # Every header and source below the folder, its host folders included.
    find "$from" -name '*.h' -o -name '*.cpp' |
        xargs -r sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' |
        while read -r to; do
            [[ -n ${layer[$to]+set} && $to != "$from" ]] && echo "$from $to"
        done
done | sort | uniq -c | awk '{ print $2, $3, $1 }')

status=0
echo "folder include graph (from -> to: include lines):"
while read -r from to count; do
    [[ -z $from ]] && continue
    mark=""
    if ((layer[$to] >= layer[$from])); then
        mark="  <- not below $from"
        status=1
    fi
    echo "  $from -> $to: $count$mark"
done <<<"$edges"

# tsort names the folders of any cycle on its error output.
if ! loops=$(cut -d' ' -f1,2 <<<"$edges" | tsort 2>&1 >/dev/null); then
    echo "cycle:"
    sed 's/^tsort: /  /' <<<"$loops"
    status=1
fi

if ((status == 0)); then echo "acyclic, every include points downward"; fi
exit $status
