#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs from it:
# the program, a valid desktop entry, the icons in the hicolor theme, the AppStream metainfo
# and the manual page.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
[[ -x "$prefix/bin/hueplate" ]] || fail "bin/hueplate not installed"
entry="$prefix/share/applications/hueplate.desktop"
[[ -f "$entry" ]] || fail "desktop entry not installed"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Exec=hueplate' "$entry" || fail "desktop entry does not start hueplate"
grep -qx 'Icon=hueplate' "$entry" || fail "desktop entry names no hueplate icon"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/hueplate.png"
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a ${size}x${size} PNG"
done
[[ -z "$(find "$prefix/share/icons" -name '*.xpm')" ]] || fail "an XPM icon, which the theme does not list"
compgen -G "$prefix/share/metainfo/*.metainfo.xml" >/dev/null || fail "no AppStream metainfo"
zcat "$prefix/share/man/man1/hueplate.1.gz" | grep -q '^\.SH KEYS' || fail "no manual page"
echo "install: ok"
