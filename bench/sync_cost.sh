#!/usr/bin/env bash
# What putting the output on the disk costs: the whole programme exported to
# MKV (and, with PNG=1, the first 600 frames as PNG files, a sync and a
# folder sync each) by the built quil-render, beside the same run with
# fsync made a no-op (an LD_PRELOAD shim built here), ROUNDS times over,
# alternately, so that both see the same load of the machine. Prints the
# wall-clock seconds of each (median, min-max) and the ratio of the medians.
#
# usage: bench/sync_cost.sh BUILD   (a build folder with quil-render and quil.dat)
# ROUNDS (default 3); OUT (default a temporary folder on the file system of
# the build folder) is where the files go.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${ROUNDS:-3}
work=$(mktemp -d -p "$build")
trap 'rm -rf "$work"' EXIT
out=${OUT:-$work}
printf 'int fsync(int fd) { (void)fd; return 0; }\nint fdatasync(int fd) { (void)fd; return 0; }\n' \
    > "$work/nosync.c"
cc -O2 -shared -fPIC -o "$work/nosync.so" "$work/nosync.c"

run() {  # PRELOAD ARGS... -> seconds
    local start end
    start=$(date +%s.%N)
    (cd "$build" && LD_PRELOAD=$1 ./quil-render "${@:2}" >/dev/null 2>&1)
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

stats() {  # seconds... -> "median (min-max)"
    printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {printf "%.2f (%.2f-%.2f)", v[int((NR+1)/2)], v[1], v[NR]}'
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

measure() {  # NAME ARGS...
    local name=$1 synced=() unsynced=()
    shift
    for _ in $(seq "$rounds"); do
        synced+=("$(run "" "$@")")
        unsynced+=("$(run "$work/nosync.so" "$@")")
    done
    printf '%-28s synced %s s, without sync %s s, ratio %.3f\n' "$name" "$(stats "${synced[@]}")" \
        "$(stats "${unsynced[@]}")" \
        "$(awk -v a="$(median "${synced[@]}")" -v b="$(median "${unsynced[@]}")" 'BEGIN {print a / b}')"
}

measure "whole programme, MKV" --key 0:space --out "$out/sync.mkv"
if [ "${PNG:-0}" = 1 ]; then
    mkdir -p "$out/png"
    measure "600 frames, PNG" --key 0:space --frames 600 --out "$out/png/f%05d.png"
fi
