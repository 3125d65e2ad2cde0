# Sourced by the scripts that photograph the program: a work folder, a
# private X server on $display, starting the program and waiting for its
# windows, and a clean-up that stops both the server and the program.
# Needs $program and $display; $screen_size (default 1024x768) sets the
# server's screen.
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

Xvfb "$display" -screen 0 "${screen_size:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Starts the program in the work folder with the given arguments, in the
# background. Not to be run in a subshell (`$(...)`): the clean-up and
# stop_program need its process id.
start_program() {
    (cd "$work" && exec "$program" "$@") >/dev/null 2>&1 &
    program_pid=$!
}

stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

# Waits for a visible window whose caption is exactly $1 and prints its id.
wait_for_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "^${1//./\\.}\$" | head -n 1
}
