#!/usr/bin/env bash
# Whole-process timings of the console batch (no display): one 256x192 PNG,
# and a batch of 100 photograph-like 256x192 PNGs in one command.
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
hyperfine --warmup 3 --runs 30 --export-markdown one.md "$binary -ao one.png one.scr"
hyperfine --warmup 2 --runs 10 --export-markdown batch.md "$binary -ao 'pics/*.png' out/"
cat one.md batch.md
