#!/usr/bin/env bash
# CPU use of the screen saver against the program's own full screen, in the
# same run: each plays the tunnel on an Xvfb screen (openbox managing quil's
# window) while its user + system time, and the X server's, is read from
# /proc/PID/stat; printed as fractions of one core, the saver's use over the
# program's, and the saver's at --fps 30 over its own at the full rate.
#
# usage: bench/saver_cpu_use.sh BUILD   (a build folder with quil, quil-saver and quil.dat)
# SCREEN_SIZE (default 1920x1080) and SECONDS_PER_RUN (default 30) set the
# screen and the length of each measurement; QUIL_SCALE and the like pass through.
set -euo pipefail
build=$(readlink -f "$1")
size=${SCREEN_SIZE:-1920x1080}
seconds=${SECONDS_PER_RUN:-30}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME KEY PROGRAM ARGS...: the program's use of one core over the
# run, once KEY (none: -) has started the tunnel.
measure() {
    local name=$1 key=$2
    shift 2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    while [ ! -s "$work/display" ]; do sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    openbox >/dev/null 2>&1 &
    local openbox=$!
    sleep 1
    (cd "$build" && exec env QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1) &
    local pid=$!
    sleep 3
    if [ "$key" != - ]; then xdotool key "$key"; fi
    # The saver's title stands three seconds.
    sleep 3
    local before after serverBefore serverAfter
    before=$(cpu_ticks "$pid")
    serverBefore=$(cpu_ticks "$xvfb")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    serverAfter=$(cpu_ticks "$xvfb")
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    kill "$openbox" "$xvfb" 2>/dev/null || true
    wait "$openbox" "$xvfb" 2>/dev/null || true
    rm -f "$work/display"
    local use server
    use=$(echo "($after - $before) / ($ticks * $seconds)" | bc -l)
    server=$(echo "($serverAfter - $serverBefore) / ($ticks * $seconds)" | bc -l)
    printf '%-32s %s %.3f of a core, Xvfb %.3f\n' "$name" "$size" "$use" "$server" >&2
    echo "$use"
}

program=$(measure "quil, full screen" space "$build/quil")
saver=$(measure "quil-saver --root" - "$build/quil-saver" --root)
slower=$(measure "quil-saver --root --fps 30" - "$build/quil-saver" --root --fps 30)
printf 'quil-saver / quil full screen: %.2f\n' "$(echo "$saver / $program" | bc -l)"
printf 'quil-saver --fps 30 / quil-saver: %.2f\n' "$(echo "$slower / $saver" | bc -l)"
