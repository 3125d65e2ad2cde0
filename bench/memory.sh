#!/usr/bin/env bash
# Peak resident memory (and wall time) of whole console runs of quibscr:
# every BMP, GIF and PNG of the corpus (the largest peak is printed), small
# pictures padded to 1 GB (sparse files), and a valid 30000 x 30000 PNG made
# on the spot, cropped and scaled, and a 1000000 x 1000 one cropped, scaled
# and filled; small files that decode to huge pictures (bench/make-bomb.py:
# a 32768 x 32768 run-length BMP, a 30000 x 30000 interlaced PNG) in every
# fit, four such BMPs at once on four threads, and a batch of 20,000 small
# pictures (hard links of one); tapes and snapshots just under the 16 MiB
# cap: .tap, .tzx and .pzx tapes of millions of one-byte blocks, a .tap of
# 2,400 screens, and .szx
# snapshots whose compressed blocks would inflate to 16 GB. Goal: every one
# under 64 MB resident. Work files go to a temporary folder, never the
# checkout.
# Usage: bench/memory.sh [path/to/quibscr] [corpus folder]
set -euo pipefail
binary=$(realpath "${1:-build/src/quibscr}")
bomb=$(realpath "$(dirname "$0")/make-bomb.py")
corpus=$(realpath "${2:-$(dirname "$0")/../../shared/corpus}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Prints "peak-KB seconds" of one conversion; options may follow the picture.
measure() {
  /usr/bin/time -f '%M %e' -o "$work/time" "$binary" -ao "${@:2}" "$1" "$work/out.scr" >/dev/null 2>&1 || true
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

# Scaled rather than cropped, a picture of any size keeps one row's runs and
# the screen's running sums.
read -r peak seconds < <(measure "$work/huge.png" --fit=scale)
echo "30000 x 30000 RGB PNG, --fit=scale: peak $peak kB, $seconds s"
rm -f "$work/huge.png"
make_png 1000000 1000 "$work/wide.png"
for fit in crop scale fill; do
  read -r peak seconds < <(measure "$work/wide.png" --fit=$fit)
  echo "1000000 x 1000 RGB PNG, --fit=$fit: peak $peak kB, $seconds s"
done

# Rows of these files are complete only at the end of the data: each is
# cropped, scaled and filled as it is decoded, pass by pass or row by row.
python3 "$bomb" rle-bmp 32768 32768 "$work/rle.bmp"
python3 "$bomb" interlaced-png 30000 30000 "$work/interlaced.png"
for file in "rle.bmp:32768 x 32768 RLE8 BMP" "interlaced.png:30000 x 30000 interlaced RGB PNG"; do
  for fit in crop scale fill; do
    read -r peak seconds < <(measure "$work/${file%%:*}" --fit=$fit)
    echo "${file#*:} ($(stat -c %s "$work/${file%%:*}") bytes), --fit=$fit: peak $peak kB, $seconds s"
  done
done
rm -f "$work/rle.bmp" "$work/interlaced.png"

# Batches: peak of the whole run, every picture written.
batch() {
  /usr/bin/time -f '%M %e' -o "$work/time" "$binary" --console -ao "$@" >/dev/null 2>&1 || true
  tail -1 "$work/time"
}
mkdir "$work/four" "$work/four-out"
python3 "$bomb" rle-bmp 8192 8192 "$work/four/1.bmp"
for i in 2 3 4; do ln "$work/four/1.bmp" "$work/four/$i.bmp"; done
read -r peak seconds < <(batch --threads=4 --fit=scale "$work/four/*.bmp" "$work/four-out/")
echo "four 8192 x 8192 run-length BMPs ($(stat -c %s "$work/four/1.bmp") bytes each), 4 threads, --fit=scale: peak $peak kB, $seconds s"

# A progressive JPEG holds all its coefficients while it is decoded (its
# documented ceiling); threads share that ceiling rather than add it up.
mkdir "$work/progressive" "$work/progressive-out"
/usr/bin/convert -size 6000x6000 gradient:red-blue -interlace Plane -quality 85 "$work/progressive/1.jpg"
read -r peak seconds < <(measure "$work/progressive/1.jpg")
echo "6000 x 6000 progressive JPEG: peak $peak kB, $seconds s"
for i in 2 3 4; do ln "$work/progressive/1.jpg" "$work/progressive/$i.jpg"; done
read -r peak seconds < <(batch --threads=4 "$work/progressive/*.jpg" "$work/progressive-out/")
echo "four such JPEGs, 4 threads: peak $peak kB, $seconds s"

mkdir "$work/many" "$work/many-out"
seed=$(find "$corpus" -type f -name basn2c08.png -print -quit)
for i in $(seq 20000); do ln "$seed" "$work/many/$i.png"; done
read -r peak seconds < <(batch "$work/many/*.png" "$work/many-out/")
echo "20,000 pictures of 32 x 32, $(ls "$work/many-out" | wc -l) written, default threads: peak $peak kB, $seconds s"

# Tapes and snapshots just under the 16 MiB cap, each exported as pictures.
# The tiny tapes hold one screen, then millions of one-byte blocks, and
# screens.tap nothing but screens, 2,400 of them; the
# snapshots' ROM block and screen page are zlib streams that would make
# 16 GB (one flushed piece of a megabyte of zeros, repeated).
python3 - "$work" <<'PY'
import struct, sys, zlib
work, cap = sys.argv[1], 16 << 20
header = bytes([0, 3]) + b'screen    ' + struct.pack('<HHH', 6912, 16384, 32768)
screen = [header + bytes([0]), bytes([0xFF]) + bytes(range(256)) * 27 + bytes([0])]
def fill(path, start, piece):
    with open(path, 'wb') as out:
        out.write(start + piece * ((cap - len(start)) // len(piece)))
fill(f'{work}/tiny.tap', b''.join(struct.pack('<H', len(b)) + b for b in screen), b'\x01\x00\xff')
fill(f'{work}/screens.tap', b'', b''.join(struct.pack('<H', len(b)) + b for b in screen))
tzx = b'ZXTape!\x1a\x01\x14' + b''.join(b'\x10\xe8\x03' + struct.pack('<H', len(b)) + b for b in screen)
fill(f'{work}/tiny.tzx', tzx, b'\x10\xe8\x03\x01\x00\xff')
def pzx(tag, body):
    return tag + struct.pack('<I', len(body)) + body
def pzx_data(block):
    return pzx(b'DATA', struct.pack('<IHBB', len(block) * 8 | 1 << 31, 945, 2, 2) + struct.pack('<4H', 855, 855, 1710, 1710) + block)
fill(f'{work}/tiny.pzx', pzx(b'PZXT', b'\x01\x00') + b''.join(pzx_data(b) for b in screen), pzx_data(b'\xff'))
pack = zlib.compressobj(9)
zeros = bytes(1 << 20)
first = pack.compress(zeros) + pack.flush(zlib.Z_FULL_FLUSH)
piece = pack.compress(zeros) + pack.flush(zlib.Z_FULL_FLUSH)
bomb = first + piece * ((cap // 2 - 64 - len(first)) // len(piece))
szx = b'ZXST\x01\x04\x01\x00' + pzx(b'ROM\x00', struct.pack('<HI', 1, 16384) + bomb)
with open(f'{work}/bomb.szx', 'wb') as out:
    out.write(szx + pzx(b'RAMP', struct.pack('<HB', 1, 5) + bomb))
PY
for file in tiny.tap screens.tap tiny.tzx tiny.pzx bomb.szx; do
  /usr/bin/time -f '%M %e' -o "$work/time" "$binary" --console --png "$work/$file" "$work/out.png" >/dev/null 2>&1 || true
  read -r peak seconds < <(tail -1 "$work/time")
  echo "$file ($(stat -c %s "$work/$file") bytes): peak $peak kB, $seconds s"
  rm -f "$work/$file" "$work"/out*.png
done
