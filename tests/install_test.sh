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
for size in 16 32; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/hueplate.xpm"
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  read -r width height colours _ < <(grep -m1 -o '"[0-9]* [0-9]* [0-9]* [0-9]*"' "$icon" | tr -d '"')
  [[ "$width $height" == "$size $size" ]] || fail "${size}x${size} icon is ${width}x${height}"
  grep -q '"  c None"' "$icon" || fail "${size}x${size} icon has no transparency"
  (( colours <= 17 )) || fail "${size}x${size} icon has more than 16 colours"
done
for size in 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/hueplate.png"
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a ${size}x${size} PNG"
done
compgen -G "$prefix/share/metainfo/*.metainfo.xml" >/dev/null || fail "no AppStream metainfo"
zcat "$prefix/share/man/man1/hueplate.1.gz" | grep -q '^\.SH KEYS' || fail "no manual page"
echo "install: ok"
