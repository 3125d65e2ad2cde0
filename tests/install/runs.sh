# Checks shared by the tests of an installed quibscr: sourced, not run.
# Each check runs the program from a folder that holds a broken window
# module at the place a path relative to the current folder would find, so a
# program that looked there instead of beside itself fails.

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Runs a command without any display.
without_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"
}

# A working folder with a decoy module at ../lib/.../libquibscr-window.so
# relative to it, for every library folder layout.
decoy_folder() {
    local base=$1 module
    mkdir -p "$base/bin"
    for module in lib/quibscr lib/x86_64-linux-gnu/quibscr lib64/quibscr; do
        mkdir -p "$base/$module"
        echo "not a module" >"$base/$module/libquibscr-window.so"
    done
    echo "$base/bin"
}

# check_installed PROGRAM PREFIX PICTURE REFERENCE_SCREEN WORK
# The program under PREFIX converts PICTURE into REFERENCE_SCREEN's bytes
# without a display and through the window on the offscreen platform, and
# its window starts from the module below PREFIX.
check_installed() {
    local program=$1 prefix=$2 picture=$3 reference=$4 work
    work=$(decoy_folder "$5")
    [ -x "$program" ] || fail "no program at $program"

    (cd "$work" && without_display "$program" -a -o "$picture" console.scr) ||
        fail "$program converting without a display"
    cmp "$reference" "$work/console.scr" || fail "$program wrote other bytes without a display"

    (cd "$work" && without_display "$program" -platform offscreen -a -o "$picture" window.scr) ||
        fail "$program converting with -platform offscreen"
    cmp "$reference" "$work/window.scr" || fail "$program wrote other bytes with -platform offscreen"

    check_window_starts "$program" "$prefix" "$work"
}

# The window opens on the offscreen platform with the module below PREFIX;
# with no picture named it would wait for the user, so it is stopped once
# Qt has loaded its platform.
check_window_starts() {
    local program=$1 prefix=$2 work=$3 log pid tries
    log=$(mktemp)
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files QT_QPA_PLATFORM=offscreen \
        "$program" 2>"$log") &
    pid=$!
    for tries in $(seq 300); do
        grep -q 'libqoffscreen.so' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local loaded
    loaded=$(grep -o 'file=[^ ]*libquibscr-window.so' "$log" | head -n 1)
    if ! grep -q 'libqoffscreen.so' "$log" || [[ $loaded != "file=$prefix/"* ]]; then
        grep -v 'LD_DEBUG\|^ *[0-9]*:' "$log" >&2
        rm -f "$log"
        fail "$program did not start its window with the module below $prefix (loaded: ${loaded:-none})"
    fi
    rm -f "$log"
}
