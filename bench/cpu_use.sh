#!/usr/bin/env bash
# CPU use of the real program under Xvfb and openbox, as a fraction of one
# core (user + system time of the quil process from /proc/PID/stat over the
# run), and the intervals between its presents (median, 1st and 99th
# percentile, from bench/present_probe.c preloaded into it), for the tunnel
# full screen and in the window, on screens of 1024 x 768 and 1920 x 1080.
#
# usage: bench/cpu_use.sh QUIL [QUIL...]   (each a built quil beside its quil.dat)
# SECONDS_PER_RUN (default 30) sets the length of each measurement;
# WAIT_VSYNC=1 ticks WAIT VSYNC in Options (from the window) before the run;
# extra environment for quil (QUIL_SCALE=integer, ...) passes through.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${SECONDS_PER_RUN:-30}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/present_probe.so" "$here/present_probe.c" -ldl
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# %.0f: mawk's %d stops at 2^31, which the boot clock passes after 36 minutes.
uptime_us() { awk '{ printf "%.0f", $1 * 1000000 }' /proc/uptime; }

# Median, 1st and 99th percentile of the gaps between the present times in a
# file that fall between two moments (microseconds of the boot clock), in ms.
intervals() {
    awk -v from="$2" -v to="$3" '$1 >= from && $1 <= to { if (n++) print ($1 - last) / 1000; last = $1 }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) { print "no presents"; exit }
             printf "%d presents, interval median %.2f ms, p1 %.2f, p99 %.2f",
                    NR + 1, v[int(NR * 0.5) + 1], v[int(NR * 0.01) + 1], v[int(NR * 0.99) + 1] }'
}

measure() {  # quil size state
    local quil=$1 size=$2 state=$3 display
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" &
    local xvfb=$!
    while [ ! -s "$work/display" ]; do sleep 0.1; done
    display=:$(cat "$work/display")
    DISPLAY=$display openbox >/dev/null 2>&1 &
    local openbox=$!
    sleep 1
    (cd "$(dirname "$quil")" && DISPLAY=$display QT_QPA_PLATFORM=xcb \
        LD_PRELOAD="$work/present_probe.so" PRESENT_PROBE_OUT="$work/presents" \
        "$quil" >/dev/null 2>&1) &
    sleep 3
    local pid
    pid=$(pgrep -n -f "^$quil\$" || true)
    export DISPLAY=$display
    if [ "${WAIT_VSYNC:-0}" = 1 ]; then
        # Options opens with the focus on OK; WAIT VSYNC is the fourth control.
        xdotool key p F4; sleep 1
        xdotool key F9; sleep 1
        xdotool key Tab Tab Tab space Return; sleep 1
        xdotool key F4; sleep 1
    fi
    xdotool key space
    if [ "$state" = window ]; then xdotool key p F4; fi
    sleep 2
    local before after from to
    from=$(uptime_us)
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    to=$(uptime_us)
    xdotool key Escape
    sleep 2
    kill "$openbox" "$xvfb" 2>/dev/null || true
    wait "$openbox" "$xvfb" 2>/dev/null || true
    rm -f "$work/display"
    printf '%-40s %-9s %-11s %.3f of a core; %s\n' "$quil" "$size" "$state" \
        "$(echo "($after - $before) / ($ticks * $seconds)" | bc -l)" "$(intervals "$work/presents" "$from" "$to")"
}

for quil in "$@"; do
    quil=$(readlink -f "$quil")
    for size in 1024x768 1920x1080; do
        for state in fullscreen window; do measure "$quil" "$size" "$state"; done
    done
done
