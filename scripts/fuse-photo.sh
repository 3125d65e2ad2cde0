#!/usr/bin/env bash
# Makes the README's picture of the Fuse emulator showing a photograph the
# program put on a tape: quibscr writes the tape, Fuse (without a display,
# the free OpenSE 48K ROM) loads it from LOAD "" typed at fixed frames, and
# fmfconv turns the last frame of its movie into a PNG with the border.
# A MODE (multicolour-8x2, ...) converts it in that mode, exactly.
# Usage: scripts/fuse-photo.sh PROGRAM PHOTO OUTPUT.png [MODE]
set -euo pipefail
program=$1 photo=$2 output=$3 mode=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The frame captured: a multicolour tape loads its display program too.
last=200
if [ -n "$mode" ]; then
  last=300
  "$program" --console --tap --mode="$mode" --fit=scale -a "$photo" "$tmp/title.tap"
else
  "$program" --console --tap --quality --fit=scale -a "$photo" "$tmp/title.tap"
fi

# LOAD "" and Enter, a key every 4 frames from frame 60: LAST_K (23560) takes
# the key, FLAGS (23611) bit 5 says one was pressed. No newline may follow
# the last command.
commands=
breakpoint=0
for key in 76 79 65 68 34 34 13; do
  breakpoint=$((breakpoint + 1))
  commands+="break time 1000 if spectrum:frames == $((56 + 4 * breakpoint))
commands $breakpoint
  set 23560 $key
  set 23611 [23611]|32
  continue
end
"
done
commands+="break time 1000 if spectrum:frames == $last
commands $((breakpoint + 1))
  exit 0
end"

mkdir "$tmp/home"
HOME=$tmp/home SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy timeout -s KILL 60 \
  fuse-sdl --machine 48 --rom-48 /usr/share/spectrum-roms/opense.rom --no-sound --no-confirm-actions \
  --no-autosave-settings --speed 2000 --movie-start "$tmp/movie.fmf" --movie-compr None \
  --tape "$tmp/title.tap" --debugger-command "$commands" >/dev/null 2>&1
mkdir "$tmp/frames"
fmfconv -y -q --png -C 0-$((last - 2)) "$tmp/movie.fmf" "$tmp/frames/f.png" >/dev/null 2>&1
cp "$tmp/frames/"*.png "$output"
echo "$output"
