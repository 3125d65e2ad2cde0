#!/usr/bin/env bash
# Whole-process timings of the console batch (no display), medians: one
# 256x192 PNG converted by a cold process, and a batch of 100
# photograph-like 256x192 PNGs converted by one command.
# Usage: bench/cli.sh [path/to/quibscr]
set -euo pipefail
binary=$(realpath "${1:-build/src/quibscr}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pics" "$work/out"
for i in $(seq -w 1 100); do
  /usr/bin/convert -size 256x192 -seed "$i" plasma:fractal -blur 0x1 -depth 8 "$work/pics/photo$i.png"
done
cp "$work/pics/photo001.png" "$work/one.png"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Prints the median of a hyperfine run in milliseconds.
median() {
  hyperfine -N --warmup "$1" --runs "$2" --export-json timing.json "$3" >/dev/null
  grep -o '"median": *[0-9.e-]*' timing.json | awk '{printf "%.1f ms\n", $2 * 1000}'
}
echo "one picture, cold process:  $(median 3 30 "$binary -ao one.png one.scr")"
echo "100 pictures, one command:  $(median 2 10 "$binary -ao 'pics/*.png' out/")"
