#!/usr/bin/env bash
# Peak resident memory (and wall time) of whole console runs of quibscr:
# every BMP, GIF and PNG of the corpus (the largest peak is printed), small
# pictures padded to 1 GB (sparse files), and a valid 30000 x 30000 PNG made
# on the spot; then whole loads scaled to the screen of that PNG and of a
# 1000000 x 1000 one. Work files go to a temporary folder, never the checkout.
# Usage: bench/memory.sh [path/to/quibscr] [corpus folder]
set -euo pipefail
binary=$(realpath "${1:-build/src/quibscr}")
corpus=$(realpath "${2:-$(dirname "$0")/../../shared/corpus}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Prints "peak-KB seconds" of one conversion.
measure() {
  /usr/bin/time -f '%M %e' -o "$work/time" "$binary" -ao "$1" "$work/out.scr" >/dev/null 2>&1 || true
  cat "$work/time" | tail -1
}

largest=0 largest_file=
while IFS= read -r -d '' file; do
  read -r peak _ < <(measure "$file")
  if [ "$peak" -gt "$largest" ]; then largest=$peak largest_file=$file; fi
done < <(find "$corpus" -type f \( -iname '*.png' -o -iname '*.gif' -o -iname '*.bmp' \) -print0)
echo "corpus: largest peak $largest kB for ${largest_file#"$corpus"/}"
biggest=$(find "$corpus" -type f \( -iname '*.png' -o -iname '*.gif' -o -iname '*.bmp' \) -printf '%s %p\n' | sort -n | tail -1)
read -r peak seconds < <(measure "${biggest#* }")
echo "corpus: largest file ${biggest#* } (${biggest%% *} bytes): peak $peak kB, $seconds s"

for kind in png gif bmp; do
  seed=$(find "$corpus" -type f -iname "*.$kind" -size -2k -print | sort | sed -n 1p)
  cp "$seed" "$work/padded.$kind"
  truncate -s 1G "$work/padded.$kind"
  read -r peak seconds < <(measure "$work/padded.$kind")
  echo "1 GB padded $kind (from $(stat -c %s "$seed") bytes): peak $peak kB, $seconds s"
done

# A valid RGB PNG of the given size, made on the spot.
make_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
with open(path, 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
    pack = zlib.compressobj(1)
    rows = [b'\x01' + bytes((y * 7 + x) % 256 for x in range(width * 3)) for y in range(16)]
    for y in range(height):
        data = pack.compress(rows[y % 16])
        if data: out.write(chunk(b'IDAT', data))
    out.write(chunk(b'IDAT', pack.flush()) + chunk(b'IEND', b''))
PY
}

make_png 30000 30000 "$work/huge.png"
read -r peak seconds < <(measure "$work/huge.png")
echo "30000 x 30000 RGB PNG ($(stat -c %s "$work/huge.png") bytes): peak $peak kB, $seconds s"

# Scaled rather than cropped, a picture of any size keeps one row and the
# screen's running sums. Measured through bench's load_fitted (one load in a
# process of its own), which sits beside the program in a build tree.
loader=${LOADER:-$(dirname "$binary")/../bench/load_fitted}
if [ -x "$loader" ]; then
  # Prints "peak-KB seconds" of one load fitted as asked.
  measure_load() {
    /usr/bin/time -f '%M %e' -o "$work/time" "$loader" "$1" "$2" >/dev/null 2>&1 || true
    tail -1 "$work/time"
  }
  for fit in crop scale; do
    read -r peak seconds < <(measure_load $fit "$work/huge.png")
    echo "30000 x 30000 RGB PNG, load_fitted $fit: peak $peak kB, $seconds s"
  done
  rm -f "$work/huge.png"
  make_png 1000000 1000 "$work/wide.png"
  for fit in crop scale fill; do
    read -r peak seconds < <(measure_load $fit "$work/wide.png")
    echo "1000000 x 1000 RGB PNG, load_fitted $fit: peak $peak kB, $seconds s"
  done
else
  echo "no $loader: fitted loads not measured"
fi
