#!/usr/bin/env bash
# Makes the README's side-by-side picture of the window's three views
# (Picture, Screen, Lost detail) of one sample, from the real program on a
# private X server: the sample is picked in the file picker, converted on a
# black background, and each view is chosen with its shortcut and grabbed.
#
#   scripts/views-picture.sh [path/to/quibscr] [sample]
#
# Needs Xvfb, xdotool and ImageMagick (import, /usr/bin/convert).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/src/quibscr}")"
sample="$(realpath "${2:-$root/samples/plasma.png}")"
output="$root/docs/views.png"
display=":88"
source "$root/scripts/xvfb-session.sh"
cp "$sample" "$work/"

# The views are remembered between runs: keep this run's settings apart.
export XDG_CONFIG_HOME="$work/config"
start_program
window=$(wait_for_window "Quib.SCR")

xdotool windowfocus --sync "$window" key ctrl+o
wait_for_window "Open picture" >/dev/null
sleep 0.5
xdotool type --delay 20 "$work/$(basename "$sample")"
xdotool key Return
wait_for_window "Main background color" >/dev/null
sleep 0.3
xdotool key Return
wait_for_window "Quib.SCR - $(basename "$sample")" >/dev/null

shots=()
for view in 1 2 3; do
    xdotool windowfocus --sync "$window" key "ctrl+$view"
    sleep 0.5
    # The preview sits under the menu bar, at the window's foot.
    import -window "$window" -gravity south -crop 512x384+0+0 +repage "$work/view$view.png"
    shots+=("$work/view$view.png")
done

/usr/bin/convert "${shots[@]}" -bordercolor white -border 4 +append \
    \( -size 1560x28 xc:white -font DejaVu-Sans -pointsize 16 -gravity center \
       -annotate -520+0 'Picture' -annotate +0+0 'Screen' -annotate +520+0 'Lost detail' \) \
    -append "$output"
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
