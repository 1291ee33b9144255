#!/usr/bin/env bash
# The exporter against ffmpeg alone: for each format, the whole programme
# exported by quil-render (`quil-render --fps 62.5 --key 0:space`), and
# ffmpeg encoding the same frames with quil-render's own settings, timed
# alternately ROUNDS times in this run so that both see the same load.
# ffmpeg gets the frames already made, from quil-render's raw export of the
# run turned into plain frames by bench/raw_frames.c (palette indices as
# 8-bit grey for PNG, colours for the video files) through a pipe; for raw
# it copies the raw file's frames.
#
# Prints per format and build: quil-render's and ffmpeg's wall time (median,
# min-max), their ratio, and the export's share of real time (72.8 s of
# programme). Several builds (before and after a change) take turns with
# ffmpeg in each round.
#
# usage: bench/export_vs_ffmpeg.sh [BUILD...]   (Release builds, default build)
# ROUNDS (default 3) sets the rounds, FORMATS (default "png raw mkv webm mp4")
# the formats.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=()
for build in "${@:-$here/../build}"; do builds+=("$(realpath "$build")"); done
rounds=${ROUNDS:-3}
formats=${FORMATS:-png raw mkv webm mp4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/raw_frames" "$here/raw_frames.c"
threads=$(($(nproc) < 8 ? $(nproc) : 8))
programme=(--fps 62.5 --key 0:space)
"${builds[0]}/quil-render" "${programme[@]}" --out "$work/frames.raw" >/dev/null 2>&1
real_seconds=$(awk -v bytes="$(stat -c %s "$work/frames.raw")" 'BEGIN { print bytes / 64768 * 0.016 }')

now() { date +%s.%N; }

# Seconds one command takes; its output goes nowhere.
timed() {
    local start
    start=$(now)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    echo "$(now) - $start" | bc -l
}

# The plain frames of the run into ffmpeg.
fed() {  # raw_frames-arguments -- ffmpeg-arguments
    local converter=()
    while [ "$1" != -- ]; do converter+=("$1"); shift; done
    shift
    "$work/raw_frames" "${converter[@]}" <"$work/frames.raw" | ffmpeg -v error -y "$@"
}

ffmpeg_png() {
    fed indices -- -f rawvideo -pix_fmt gray -s 320x200 -r 62.5 -i pipe: \
        -c:v png -compression_level 1 -pred none -f image2 "$work/f/f%05d.png"
}
ffmpeg_raw() {
    ffmpeg -v error -y -f rawvideo -pix_fmt gray -s 64768x1 -r 62.5 -i "$work/frames.raw" \
        -c:v rawvideo -f rawvideo "$work/f.raw"
}
ffmpeg_mkv() {
    fed bgr0 1 -- -f rawvideo -pix_fmt bgr0 -s 320x200 -r 62.5 -i pipe: \
        -c:v ffv1 -level 3 -slices 16 -coder rice -threads "$threads" "$work/f.mkv"
}
ffmpeg_webm() {
    fed bgr0 2 -- -f rawvideo -pix_fmt bgr0 -s 640x400 -r 62.5 -i pipe: \
        -sws_flags bilinear+accurate_rnd -pix_fmt yuv420p -color_range tv -colorspace smpte170m \
        -c:v libvpx-vp9 -crf 20 -deadline realtime -cpu-used 6 -row-mt 1 -tile-columns 1 \
        -g 125 -threads "$threads" "$work/f.webm"
}
ffmpeg_mp4() {
    fed bgr0 2 -- -f rawvideo -pix_fmt bgr0 -s 640x400 -r 62.5 -i pipe: \
        -sws_flags bilinear+accurate_rnd -pix_fmt yuv420p -color_range tv -colorspace smpte170m \
        -c:v libx264 -preset fast -profile:v high -crf 16 -g 125 -threads "$threads" \
        -movflags +faststart "$work/f.mp4"
}
quil_render() {  # build format
    if [ "$2" = png ]; then
        "$1/quil-render" "${programme[@]}" --out "$work/q/q%05d.png"
    else
        "$1/quil-render" "${programme[@]}" --out "$work/q.$2"
    fi
}

# Each PNG run writes into an empty folder, made before its time starts:
# removing thousands of files is no part of either program's cost.
fresh_png_folders() { rm -rf "$work/q" "$work/f" && mkdir "$work/q" "$work/f"; }

for ((round = 1; round <= rounds; ++round)); do
    for format in $formats; do
        for build in "${builds[@]}"; do
            fresh_png_folders
            echo "$format $build $(timed quil_render "$build" "$format")" >>"$work/results"
        done
        fresh_png_folders
        echo "$format ffmpeg $(timed "ffmpeg_$format")" >>"$work/results"
    done
done

# Median, min and max of one format's times by one program.
summary() {
    awk -v f="$1" -v p="$2" '$1 == f && $2 == p { print $3 }' "$work/results" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

printf '%-6s %-32s %-22s %-22s %-7s %s\n' format build "quil-render s" "ffmpeg alone s" ratio \
    "of real time"
for format in $formats; do
    read -r alone aloneLow aloneHigh <<<"$(summary "$format" ffmpeg)"
    for build in "${builds[@]}"; do
        read -r quil quilLow quilHigh <<<"$(summary "$format" "$build")"
        printf '%-6s %-32s %-22s %-22s %-7s %s\n' "$format" "$build" "$quil ($quilLow-$quilHigh)" \
            "$alone ($aloneLow-$aloneHigh)" "$(echo "$quil / $alone" | bc -l | xargs printf '%.2f')" \
            "$(echo "$quil / $real_seconds" | bc -l | xargs printf '%.3f')"
    done
done
echo "$rounds rounds, $(nproc) cores, $(awk '{ print $1 }' /proc/loadavg) load at the end"
