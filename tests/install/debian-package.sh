#!/usr/bin/env bash
# The Debian package, built as `make package` builds it: its name, fields and
# contents, lintian's verdict, and the program run from the unpacked tree.
# Nothing is installed on this machine.
# Usage: debian-package.sh BUILD_DIR BUILT_PROGRAM PICTURE VERSION
set -euo pipefail
build=$(realpath "$1") built=$2 picture=$3 version=$4
source "$(dirname "$0")/runs.sh"

tmp=$(realpath "$(mktemp -d)")
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && "${CPACK:-cpack}" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb="$tmp/out/quibscr_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$tmp/out" >&2; fail "no package named $(basename "$deb")"; }

[ "$(dpkg-deb -f "$deb" Package)" = quibscr ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libpng16-16 libgif7 libqt6widgets6; do
    [[ $depends == *"$library "* ]] || fail "Depends has no $library (computed: $depends)"
done

dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$tmp/contents"
while read -r entry; do
    grep -q -x -F -- "$entry" "$tmp/contents" || { cat "$tmp/contents" >&2; fail "the package lacks $entry"; }
done <<EOT
-rwxr-xr-x ./usr/bin/quibscr
-rw-r--r-- ./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quibscr/libquibscr-window.so
-rw-r--r-- ./usr/share/applications/quibscr.desktop
-rw-r--r-- ./usr/share/mime/packages/quibscr.xml
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quibscr.svg
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/quibscr.png
-rw-r--r-- ./usr/share/man/man1/quibscr.1.gz
-rw-r--r-- ./usr/share/bash-completion/completions/quibscr
-rw-r--r-- ./usr/share/doc/quibscr/copyright
-rw-r--r-- ./usr/share/doc/quibscr/changelog.gz
EOT

lintian --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 || { cat "$tmp/lintian" >&2; fail "lintian"; }

dpkg-deb -x "$deb" "$tmp/root"
latest=$(zcat "$tmp/root/usr/share/doc/quibscr/changelog.gz" | sed -n '1s/^quibscr (\(.*\)).*/\1/p')
[ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, not $version"
without_display "$built" -a -o "$picture" "$tmp/reference.scr" 2>/dev/null
check_installed "$tmp/root/usr/bin/quibscr" "$tmp/root/usr" "$picture" "$tmp/reference.scr" "$tmp/work"
echo "$(basename "$deb"): ok"
