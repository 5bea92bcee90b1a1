#!/usr/bin/env bash
# The Debian package on a fresh machine of the release it was built on: apt installs it with every library it
# needs, the installed program shows its window and copies exactly one byte, its captions stay
# whole inside their controls with the fonts the package brings and with DejaVu alone (the
# end-to-end suite's caption test, driving the program in the root), and removing the package
# leaves none of its files behind.
#
#   install_package_test.sh CACHE_FOLDER PACKAGE_FOLDER E2E_TESTS
set -euo pipefail
source "$(dirname "$0")/root.sh"
need_root
tarball=$(root_tarball "$1" "$(own_release)")
package=$(ls "$2"/hueplate_*_amd64.deb)
root=$(unpack_root "$tarball")
trap end_test EXIT
fail() { echo "FAIL: $*"; exit 1; }

started=$SECONDS
cp "$package" "$root/tmp/"
in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq /tmp/$(basename "$package") >/tmp/install.log 2>&1" ||
  { tail -20 "$root/tmp/install.log"; fail "apt-get install of the package failed"; }
echo "installed with its dependencies in $((SECONDS - started)) s"
in_root "$root" "dpkg -L hueplate" > "$root/tmp/files"
grep -qx /usr/bin/hueplate "$root/tmp/files" || fail "the package has no /usr/bin/hueplate"

start_xvfb
start_in_root "$root" "exec /usr/bin/hueplate" "$root/tmp/program.log"
window=$(wait_for_window Hueplate 60) || { cat "$root/tmp/program.log"; fail "no window"; }
# A desktop finds the window's icon through the desktop entry that the window's class (X11) or
# app id (Wayland, the same name) names: the entry and the icon it names are the package's.
for class in --classname --class; do
  xdotool search "$class" '^hueplate$' | grep -qx "$window" ||
    fail "the window's $class is not hueplate, the desktop entry's name"
done
grep -qx /usr/share/applications/hueplate.desktop "$root/tmp/files" ||
  fail "the package has no hueplate.desktop"
grep -qx Icon=hueplate "$root/usr/share/applications/hueplate.desktop" ||
  fail "the desktop entry names another icon"
grep -qx /usr/share/icons/hicolor/32x32/apps/hueplate.png "$root/tmp/files" ||
  fail "the package has no hueplate icon in the hicolor theme"
# The window has the focus when it appears; the key c copies the first swatch's code.
xdotool windowfocus --sync "$window" key c
copied=
end=$((SECONDS + 10))
while ((SECONDS < end)); do
  copied=$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | od -An -tx1 | tr -d ' \n') || true
  [[ "$copied" == "01" ]] && break
  sleep 0.2
done
[[ "$copied" == "01" ]] || fail "the clipboard holds '$copied', not the one byte 01"
echo "copied exactly 01"
stop_in_root
stop_xvfb
# The package brings Liberation, the design's metric-compatible face; DejaVu, which a root may
# have instead (fontconfig takes either), comes in for the caption test's DejaVu-only case.
in_root "$root" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq fonts-dejavu-core \
  >/tmp/install.log 2>&1" || { tail -20 "$root/tmp/install.log"; fail "no DejaVu for the root"; }
HUEPLATE_SHOTS="$(dirname "$3")/../shots/fresh" "$3" --gtest_filter='FontSets/CaptionFitTest.*' \
  "--hueplate-command=$(dirname "$0")/in_root_program.sh $root /usr/bin/hueplate" ||
  fail "a caption of the installed program runs out of its control"

in_root "$root" "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq hueplate >/dev/null"
left=0
while read -r path; do
  if [[ -f "$root$path" || -L "$root$path" ]]; then
    echo "left behind: $path"
    left=1
  fi
done < "$root/tmp/files"
((left == 0)) || fail "files of the package remain after apt-get remove"
echo "removed cleanly; $((SECONDS - started)) s in all"
