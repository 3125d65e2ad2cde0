#!/usr/bin/env bash
# Peak resident memory (and wall time) of whole console runs of quibscr:
# every BMP, GIF and PNG of the corpus (the largest peak is printed), small
# pictures padded to 1 GB (sparse files), and a valid 30000 x 30000 PNG made
# on the spot. Work files go to a temporary folder, never the checkout.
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

python3 - "$work/huge.png" <<'PY'
import struct, sys, zlib
side = 30000
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
with open(sys.argv[1], 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)))
    pack = zlib.compressobj(1)
    rows = [b'\x01' + bytes((y * 7 + x) % 256 for x in range(side * 3)) for y in range(16)]
    for y in range(side):
        data = pack.compress(rows[y % 16])
        if data: out.write(chunk(b'IDAT', data))
    out.write(chunk(b'IDAT', pack.flush()) + chunk(b'IEND', b''))
PY
read -r peak seconds < <(measure "$work/huge.png")
echo "30000 x 30000 RGB PNG ($(stat -c %s "$work/huge.png") bytes): peak $peak kB, $seconds s"
