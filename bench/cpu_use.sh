#!/usr/bin/env bash
# CPU use of the real program under Xvfb and openbox beside an anchor, a
# minimal Qt program that repaints a 320 x 200 picture scaled to 640 x 400
# (over the whole screen in the full-screen state) on a 16 ms precise timer
# (bench/cpu_anchor.cpp, built here). Each state (the
# tunnel full screen and in the window, on screens of 1024 x 768 and
# 1920 x 1080) runs every program given and then the anchor, ROUNDS times
# over, alternately, so that both see the same load of the machine.
#
# Per program and state it prints: CPU as a percentage of one core (user +
# system time from /proc/PID/stat; median, min-max over the rounds), the
# ratio of the medians to the anchor's, wake-ups a second (the main thread's
# voluntary context switches), the intervals between presents (median of the
# rounds' 1st, 50th and 99th percentiles, from bench/present_probe.c
# preloaded into the program), the time from start to the first present
# (median, min-max) and the resident memory at the end of the run (median).
# Each program starts in the state measured (quil with --window for the
# window), so the start times compare like with like. The probe is checked
# against an independent count: the anchor's own count of its paints beside
# the presents the probe saw in each of its runs.
#
# usage: bench/cpu_use.sh QUIL [QUIL...]   (each a built quil beside its quil.dat)
# SECONDS_PER_RUN (default 20) sets the length of each measurement, ROUNDS
# (default 3) the number of rounds, SIZES (default "1024x768 1920x1080") the
# screens; WAIT_VSYNC=1 ticks WAIT VSYNC in Options (from the window) before
# the run; extra environment for quil (QUIL_SCALE=integer, ...) passes through.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${SECONDS_PER_RUN:-20}
rounds=${ROUNDS:-3}
sizes=${SIZES:-1024x768 1920x1080}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/present_probe.so" "$here/present_probe.c" -ldl
# shellcheck disable=SC2046
c++ -O2 -fPIC -std=c++17 -o "$work/anchor" "$here/cpu_anchor.cpp" $(pkg-config --cflags --libs Qt6Widgets)
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
resident_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# The boot clock in microseconds, the clock the probe notes its presents by;
# /proc/uptime counts only hundredths of a second, too coarse for a start-up
# of some tens of milliseconds.
cc -O2 -o "$work/boot_clock" -x c - <<'EOF'
#include <stdio.h>
#include <time.h>
int main(void) {
    struct timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    printf("%lld\n", (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000);
    return 0;
}
EOF
boot_clock_us() { "$work/boot_clock"; }

# 1st, 50th and 99th percentile of the gaps (ms) between the present times
# in a file that fall between two moments (microseconds of the boot clock).
intervals() {
    awk -v from="$2" -v to="$3" '$1 >= from && $1 <= to { if (n++) print ($1 - last) / 1000; last = $1 }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) { print "0 0 0"; exit }
             printf "%.2f %.2f %.2f", v[int(NR * 0.01) + 1], v[int(NR * 0.5) + 1], v[int(NR * 0.99) + 1] }'
}

# One run; appends "label size state cpu% wakeups/s p1 p50 p99 start-ms rss-MB"
# to the results.
measure() {  # label program size state [argument]
    local label=$1 program=$2 size=$3 state=$4 display
    rm -f "$work/presents" "$work/display" "$work/own"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    while [ ! -s "$work/display" ]; do sleep 0.1; done
    display=:$(cat "$work/display")
    DISPLAY=$display openbox >/dev/null 2>&1 &
    local openbox=$!
    sleep 1
    export DISPLAY=$display
    local started pid
    started=$(boot_clock_us)
    (cd "$(dirname "$program")" && exec env QT_QPA_PLATFORM=xcb \
        LD_PRELOAD="$work/present_probe.so" PRESENT_PROBE_OUT="$work/presents" \
        "$program" ${5:+"$5"} >"$work/own" 2>/dev/null) &
    pid=$!
    sleep 3
    if [ "$label" != anchor ]; then
        if [ "${WAIT_VSYNC:-0}" = 1 ]; then
            # Options, from the window, opens with the focus on OK; WAIT VSYNC
            # is the fourth control.
            if [ "$state" = fullscreen ]; then xdotool key p F4; sleep 1; fi
            xdotool key F9; sleep 1
            xdotool key Tab Tab Tab space Return; sleep 1
            if [ "$state" = fullscreen ]; then xdotool key F4; sleep 1; fi
        fi
        xdotool key space
    fi
    sleep 2
    local cpuBefore cpuAfter wakeBefore wakeAfter from to rss
    from=$(boot_clock_us)
    cpuBefore=$(cpu_ticks "$pid")
    wakeBefore=$(wakeups "$pid")
    sleep "$seconds"
    cpuAfter=$(cpu_ticks "$pid")
    wakeAfter=$(wakeups "$pid")
    to=$(boot_clock_us)
    rss=$(resident_kb "$pid")
    if [ "$label" = anchor ]; then
        xdotool search --pid "$pid" windowactivate --sync key x 2>/dev/null || xdotool key x
    else
        xdotool key Escape
    fi
    wait "$pid" 2>/dev/null || true
    kill "$openbox" "$xvfb" 2>/dev/null || true
    wait "$openbox" "$xvfb" 2>/dev/null || true
    local first
    first=$(head -n 1 "$work/presents" 2>/dev/null || echo "$started")
    if [ "$label" = anchor ]; then
        echo "$size $state: the anchor painted $(awk '/^painted/ { print $2 }' "$work/own")" \
            "times, the probe saw $(wc -l <"$work/presents" 2>/dev/null || echo 0) presents" >>"$work/checks"
    fi
    echo "$label $size $state" \
        "$(echo "100 * ($cpuAfter - $cpuBefore) / ($ticks * $seconds)" | bc -l)" \
        "$(echo "($wakeAfter - $wakeBefore) / $seconds" | bc -l)" \
        "$(intervals "$work/presents" "$from" "$to")" \
        "$(( (first - started) / 1000 ))" "$(( rss / 1024 ))" >>"$work/results"
}

labels=()
for quil in "$@"; do labels+=("$(readlink -f "$quil")"); done
for size in $sizes; do
    for state in fullscreen window; do
        for ((round = 1; round <= rounds; ++round)); do
            if [ "$state" = fullscreen ]; then
                for quil in "${labels[@]}"; do measure "$quil" "$quil" "$size" "$state"; done
                measure anchor "$work/anchor" "$size" "$state" --full-screen
            else
                for quil in "${labels[@]}"; do measure "$quil" "$quil" "$size" "$state" --window; done
                measure anchor "$work/anchor" "$size" "$state"
            fi
        done
    done
done

# The median of the values in column c of the rows of one program and state.
summarise() {  # label size state column
    awk -v l="$1" -v s="$2" -v t="$3" -v c="$4" '$1 == l && $2 == s && $3 == t { print $c }' \
        "$work/results" | sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
median() { summarise "$@" | awk '{ print $1 }'; }

printf '%-44s %-9s %-10s %-20s %-7s %-16s %-26s %-18s %s\n' program screen state "% of a core" "/anchor" \
    "wake-ups/s" "present ms p1/p50/p99" "start ms (min-max)" "resident MB"
for size in $sizes; do
    for state in fullscreen window; do
        for label in "${labels[@]}" anchor; do
            read -r cpu low high <<<"$(summarise "$label" "$size" "$state" 4)"
            anchorCpu=$(median anchor "$size" "$state" 4)
            printf '%-44s %-9s %-10s %-20s %-7s %-16s %-26s %-18s %s\n' "$label" "$size" "$state" \
                "$(printf '%.1f (%.1f-%.1f)' "$cpu" "$low" "$high")" \
                "$(echo "$cpu / $anchorCpu" | bc -l | xargs printf '%.2f')" \
                "$(median "$label" "$size" "$state" 5 | xargs printf '%.0f')" \
                "$(printf '%.2f/%.2f/%.2f' "$(median "$label" "$size" "$state" 6)" \
                    "$(median "$label" "$size" "$state" 7)" "$(median "$label" "$size" "$state" 8)")" \
                "$(summarise "$label" "$size" "$state" 9 | awk '{ printf "%s (%s-%s)", $1, $2, $3 }')" \
                "$(median "$label" "$size" "$state" 10)"
        done
    done
done
echo
echo "present probe against the anchor's own count, per run:"
cat "$work/checks"
