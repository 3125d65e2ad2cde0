#!/usr/bin/env bash
# Bash completion of quibscr, driven as bash drives it on a Tab press.
# Usage: completion.sh COMPLETION_FILE PROGRAM
set -uo pipefail
completion=$(realpath "$1") program=$(realpath "$2")
source "$(dirname "$0")/runs.sh"
source /usr/share/bash-completion/bash_completion || fail "bash-completion is not installed"
source "$completion"

# Prints the sorted completions of the last word of a command line.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quibscr quibscr "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} = 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
touch a.png B.GIF c.bmp d.scr notes.txt picture.jpg
mkdir folder

failures=0
expect() {
    local want=$1 got
    shift
    got=$(complete_line "$@")
    if [ "$got" != "$want" ]; then
        echo "FAILED: completing '$*': got '$got', want '$want'" >&2
        failures=$((failures + 1))
    fi
}
long='--bright= --brightness= --console --contrast= --dither= --fit= --gamma= --gif --help --mode= --palette= --png --quality --saturation= --sna --tap --threads= --version --window-choices --z80 '
expect "$long" quibscr --
expect "$long-a -b -o -platform -style -w " quibscr -
expect 'diffusion none ordered ' quibscr --dither=
expect 'ordered ' quibscr --dither=or
expect 'crop fill scale ' quibscr --fit=
expect 'both bright ' quibscr --bright=b
expect 'fuse ' quibscr --palette=fu
expect 'offscreen ' quibscr -platform off
expect 'B.GIF a.png c.bmp d.scr folder picture.jpg ' quibscr ''
expect 'B.GIF a.png c.bmp d.scr folder picture.jpg ' quibscr -a a.png ''
expect 'a.png ' quibscr -bo a
expect '' quibscr -geometry ''

# Every long option the program knows completes.
known=$(complete_line quibscr --)
for option in $(without_display "$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    [[ " $known" == *" $option "* || " $known" == *" $option= "* ]] || { echo "FAILED: $option does not complete" >&2; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
echo "completion: ok"
