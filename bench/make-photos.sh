#!/usr/bin/env bash
# Builds the photo set that bench/quality measures: the sample photographs
# that Debian's python3-skimage and python3-matplotlib ship, each scaled
# (Lanczos) to cover 256 x 192 and cut to its middle, written as PNG,
# and six pictures of line art and flat colour in FOLDER/line-art.
# Usage: bench/make-photos.sh [folder]   (default: build/photos)
# Installs the two packages when they are missing (needs root or sudo).
set -euo pipefail

out=${1:-build/photos}
need=()
for p in python3-skimage python3-matplotlib python3-pil; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import os, sys
import matplotlib, skimage
from PIL import Image

out = sys.argv[1]
skdata = os.path.join(os.path.dirname(skimage.__file__), "data")
sources = [os.path.join(skdata, name) for name in (
    "astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg", "motorcycle_left.png",
    "hubble_deep_field.jpg", "retina.jpg", "ihc.png", "camera.png", "moon.png",
    "coins.png", "grass.png", "gravel.png", "brick.png")]
sources.append(os.path.join(matplotlib.get_data_path(), "sample_data", "grace_hopper.jpg"))

W, H = 256, 192
for path in sources:
    image = Image.open(path).convert("RGB")
    scale = max(W / image.width, H / image.height)
    size = (max(W, round(image.width * scale)), max(H, round(image.height * scale)))
    image = image.resize(size, Image.LANCZOS)
    left, top = (size[0] - W) // 2, (size[1] - H) // 2
    image = image.crop((left, top, left + W, top + H))
    name = os.path.splitext(os.path.basename(path))[0] + ".png"
    image.save(os.path.join(out, name))
    print(os.path.join(out, name))
PY

# Six pictures of line art and flat colour, drawn here with ImageMagick, in
# their own folder: logos, text on flat colour and pixel art scaled up by
# whole factors. Pictures 1-3 use only colours a Spectrum shows (205 and
# 255), where the quality conversion should add no grain.
art="$out/line-art"
mkdir -p "$art"
im=/usr/bin/convert  # /usr/local/bin/convert is not ImageMagick on every machine
font=DejaVu-Sans-Bold
"$im" -size 256x192 xc:'rgb(0,0,205)' -fill 'rgb(205,205,0)' -draw 'circle 128,80 128,30' \
  -fill 'rgb(0,0,205)' -draw 'rectangle 100,70 156,90' -fill white -font "$font" -pointsize 28 \
  -gravity south -annotate +0+14 'SPECTRUM' "$art/logo-spectrum-colours.png"
"$im" -size 256x192 xc:white -fill black -font "$font" -pointsize 18 \
  -annotate +12+40 'Text on a flat page:' -annotate +12+70 'the quick brown fox' \
  -fill 'rgb(205,0,0)' -annotate +12+100 'jumps over the lazy dog' -stroke black -draw 'line 12,120 244,120' \
  "$art/text-on-white.png"
"$im" -size 32x24 xc:'rgb(0,205,205)' -fill black -draw 'rectangle 4,4 11,11' \
  -fill 'rgb(255,0,0)' -draw 'rectangle 14,6 19,17' -fill 'rgb(255,255,0)' -draw 'point 22,3 point 23,4 point 24,5' \
  -fill 'rgb(0,205,0)' -draw 'rectangle 0,20 31,23' -scale 800% "$art/pixel-art-spectrum-x8.png"
"$im" -size 64x48 xc:'rgb(250,230,200)' -fill 'rgb(120,80,40)' -draw 'rectangle 10,30 54,40' \
  -fill 'rgb(90,160,90)' -draw 'circle 32,18 32,6' -fill 'rgb(60,60,140)' -draw 'rectangle 26,2 38,5' \
  -scale 400% "$art/pixel-art-pastel-x4.png"
"$im" -size 256x192 xc:'rgb(255,128,0)' -fill 'rgb(60,30,0)' -font "$font" -pointsize 40 -gravity center \
  -annotate +0-20 'QUIB' -fill white -draw 'roundrectangle 40,120 216,160 10,10' "$art/logo-orange.png"
"$im" -size 256x192 xc:white -stroke 'rgb(0,0,205)' -fill none -draw 'rectangle 20,20 236,172' \
  -draw 'line 20,96 236,96' -draw 'line 128,20 128,172' -stroke 'rgb(205,0,0)' -draw 'circle 74,58 74,30' \
  -stroke black -draw 'polyline 140,160 170,110 200,140 230,40' -fill 'rgb(140,140,140)' -stroke none \
  -draw 'rectangle 30,110 110,160' "$art/diagram-thin-lines.png"
ls "$art"/*.png
