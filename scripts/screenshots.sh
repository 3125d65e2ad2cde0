#!/usr/bin/env bash
# Takes the documentation screenshots from the real program on a private
# X server: the start screen, the background dialog of a two-picture batch
# and the overwrite dialog of the same batch once its outputs exist.
#
#   scripts/screenshots.sh [path/to/quibscr]      (default: build/src/quibscr)
#
# Needs Xvfb, xdotool and ImageMagick (import, /usr/bin/convert).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/src/quibscr}")"
docs="$root/docs"
display=":87"
source "$root/scripts/xvfb-session.sh"

# Two small, colourful pictures for the batch.
/usr/bin/convert rose: -resize '256x192!' "$work/rose.bmp"
/usr/bin/convert rose: -flop -resize '200x150!' "$work/flopped.png"

# Starts the program with the given arguments and waits for a window whose
# caption is exactly $1; prints that window's id.
start_and_wait() {
    local caption="$1"
    shift
    (cd "$work" && exec "$program" "$@") >/dev/null 2>&1 &
    program_pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name "^${caption//./\\.}\$" | head -n 1
}

stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# Lets the window finish painting, then saves it.
shoot() {
    sleep 0.5
    import -window "$1" "$2"
    echo "wrote $2 ($(identify -format '%wx%h' "$2"))"
}

window=$(start_and_wait "Quib.SCR")
shoot "$window" "$docs/main-window.png"
stop_program

window=$(start_and_wait "Main background color" rose.bmp flopped.png)
shoot "$window" "$docs/background-dialog.png"
stop_program

: >"$work/rose.scr"
: >"$work/flopped.scr"
window=$(start_and_wait "Output file exists" -w rose.bmp flopped.png)
shoot "$window" "$docs/overwrite-dialog.png"
stop_program
