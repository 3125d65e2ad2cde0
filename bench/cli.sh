#!/usr/bin/env bash
# Whole-process timings of the console batch (no display), mean +- standard
# deviation:
#  - one 256x192 PNG converted by a cold process;
#  - 100 photographs of 256x192 converted by one command, as PNG and as JPEG:
#    the exact conversion on one thread and on every core, and the photo
#    quality conversion on every core, beside ImageMagick's mogrify decoding
#    the same 100 files to PPM in the same hyperfine run; each line also
#    gives its time as a multiple of mogrify's.
# The screens are written (and synced) in a temporary folder under $TMPDIR
# (default /tmp): the file system it is on is printed, since syncing costs
# nothing on tmpfs and a few milliseconds a file on a disk.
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

# Prints mean +- standard deviation of each command of one hyperfine run in
# milliseconds, and the ratio of its mean to that of the command matching
# the regular expression $1 (none when empty).
timings() {
  local base=$1 warmup=$2 runs=$3
  shift 3
  hyperfine -N --warmup "$warmup" --runs "$runs" --export-json timing.json "$@" >/dev/null
  python3 - "$base" <<'PY'
import json, re, sys
results = json.load(open("timing.json"))["results"]
base = [r["mean"] for r in results if sys.argv[1] and re.search(sys.argv[1], r["command"])]
for r in results:
    ratio = "  %5.2f x" % (r["mean"] / base[0]) if base else ""
    print("  %7.1f ms +- %5.1f%s  %s" % (r["mean"] * 1000, r["stddev"] * 1000, ratio, r["command"][:80]))
PY
}
echo "outputs on: $(df --output=fstype,source . | tail -1 | tr -s " "), $(uptime | sed 's/.*load/load/')"
echo "one picture, cold process:"
timings "" 3 30 "$binary -ao one.png one.scr"
quality_works=no
"$binary" --console --quality -ao one.png one.scr 2>/dev/null && quality_works=yes
for format in png jpg; do
  folder=pics
  [ "$format" = jpg ] && folder=jpegs
  commands=("$binary --console --threads=1 -ao '$folder/*.$format' out/"
            "$binary --console -ao '$folder/*.$format' out/")
  [ "$quality_works" = yes ] && commands+=("$binary --console --quality -ao '$folder/*.$format' out/")
  echo "100 $kind as $format, one command (exact on 1 thread, exact and quality on every core) beside mogrify -format ppm:"
  timings mogrify 2 10 "${commands[@]}" "/usr/bin/mogrify -path ppm -format ppm $(echo $folder/*.$format)"
done
echo "load at the end: $(uptime | sed 's/.*load average: //')"
