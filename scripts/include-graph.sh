#!/usr/bin/env bash
# Prints which of the program's folders include which (with the number of
# include lines), and fails when the folders form a cycle or a folder
# includes one it may not. The folders are layered, lowest first:
#   platform/host; the hosts platform/qt and platform/web (beside each
#   other); platform/win; core and data (beside each other); gfx; display;
#   scenes; app.
# A folder may include its own headers and those of any lower layer, with
# two exceptions: a host includes only platform/host (and its toolkit), and
# nothing but the host library itself includes a host. A toolkit's headers
# (Qt's <Q...>, Xlib's <X11/...>, xcb's <xcb/...>, Emscripten's and
# <windows.h>) are included by the hosts alone; tools/ and the tests lie
# outside the folders checked.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A layer=([platform/host]=0 [platform/qt]=1 [platform/web]=1 [platform/win]=2
                  [core]=3 [data]=3 [gfx]=4 [display]=5 [scenes]=6 [app]=7)
declare -A host=([platform/qt]=1 [platform/web]=1)
folders=(platform/host platform/qt platform/web platform/win core data gfx display scenes app)

# The folder of an include line's target: platform/<sub> for the platform
# layer, else the first path component.
edges=$(for from in "${folders[@]}"; do
    # Every header and source below the folder, its own sub-folders included.
    find "$from" -name '*.h' -o -name '*.cpp' |
        xargs -r sed -n \
            -e 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(platform/[a-z_]*\)/.*|\1|p' \
            -e 't' \
            -e 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' |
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
    elif [[ -n ${host[$from]+set} && $to != platform/host ]]; then
        mark="  <- a host includes only platform/host"
    elif [[ -n ${host[$to]+set} ]]; then
        mark="  <- only the host library includes its host"
    fi
    [[ -n $mark ]] && status=1
    echo "  $from -> $to: $count$mark"
done <<<"$edges"

# Toolkit includes outside the hosts, as file:line: include.
toolkit='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[^>]*|X11/[^>]*|xcb/[^>]*|emscripten[^>]*|[Ww]indows\.h)>'
misplaced=$(for from in "${folders[@]}"; do
    [[ -n ${host[$from]+set} ]] && continue
    find "$from" \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r grep -EHn "$toolkit" || true
done)
if [[ -n $misplaced ]]; then
    echo "toolkit headers outside the hosts:"
    sed 's/^/  /' <<<"$misplaced"
    status=1
fi

# tsort names the folders of any cycle on its error output.
if ! loops=$(cut -d' ' -f1,2 <<<"$edges" | tsort 2>&1 >/dev/null); then
    echo "cycle:"
    sed 's/^tsort: /  /' <<<"$loops"
    status=1
fi

if ((status == 0)); then echo "acyclic, every include points downward, toolkits only in the hosts"; fi
exit $status
