# Sourced by the scripts that photograph the program: a work folder, a
# private X server on $display, and a clean-up that stops both the server
# and the program started as $program_pid. Needs $program and $display.
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""

cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

[[ -x "$program" ]] || { echo "no program at $program" >&2; exit 1; }

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
