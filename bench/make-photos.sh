#!/usr/bin/env bash
# Builds the photo set that bench/quality measures: the sample photographs
# that Debian's python3-skimage and python3-matplotlib ship, each scaled
# (Lanczos) to cover 256 x 192 and cut to its middle, written as PNG.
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
