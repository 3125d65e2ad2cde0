#!/usr/bin/env bash
# Whole-process timings of the console batch (no display), medians:
#  - one 256x192 PNG converted by a cold process;
#  - 100 photographs of 256x192 converted by one command, as PNG and as JPEG,
#    on one thread and on every core, beside ImageMagick's mogrify decoding
#    the same 100 files to PPM in the same hyperfine run.
# The photographs are the photo set of bench/make-photos.sh when that script
# is there (repeated to 100), else fractal plasma pictures.
# Usage: bench/cli.sh [path/to/quibscr]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-build/src/quibscr}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/set" "$work/pics" "$work/jpegs" "$work/out" "$work/ppm"
if [ -x "$repo/bench/make-photos.sh" ]; then
  "$repo/bench/make-photos.sh" "$work/set" >/dev/null
  kind="photographs"
else
  for i in 1 2 3 4 5 6 7 8 9 10; do
    /usr/bin/convert -size 256x192 -seed "$i" plasma:fractal -blur 0x1 -depth 8 "$work/set/plasma$i.png"
  done
  kind="plasma pictures"
fi
sources=("$work"/set/*.png)
for i in $(seq 0 99); do
  name=$(printf 'photo%03d' "$i")
  cp "${sources[i % ${#sources[@]}]}" "$work/pics/$name.png"
  /usr/bin/convert "$work/pics/$name.png" -quality 90 "$work/jpegs/$name.jpg"
done
cp "$work/pics/photo000.png" "$work/one.png"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Prints the median of each command of one hyperfine run in milliseconds.
medians() {
  local warmup=$1 runs=$2
  shift 2
  hyperfine -N --warmup "$warmup" --runs "$runs" --export-json timing.json "$@" >/dev/null
  python3 -c '
import json
for r in json.load(open("timing.json"))["results"]:
    print("  %8.1f ms  %s" % (r["median"] * 1000, r["command"][:90]))'
}
echo "one picture, cold process:"
medians 3 30 "$binary -ao one.png one.scr"
for format in png jpg; do
  folder=pics
  [ "$format" = jpg ] && folder=jpegs
  echo "100 $kind as $format, one command (1 thread, every core) beside mogrify -format ppm:"
  medians 2 10 "$binary --console --threads=1 -ao '$folder/*.$format' out/" \
    "$binary --console -ao '$folder/*.$format' out/" \
    "/usr/bin/mogrify -path ppm -format ppm $(echo $folder/*.$format)"
done
