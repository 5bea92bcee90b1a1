#!/usr/bin/env bash
# The package is what the README says: it pulls the design's metric-compatible face and
# recommends Qt's Wayland platform, and its program was compiled with dpkg's flags as dpkg
# gives them (its -O2, no -O3 of the build type after it).
#
#   relations_test.sh RELEASE_DIR
set -euo pipefail
release=$1
package=$(ls "$release"/hueplate_*_amd64.deb)
fail() { echo "FAIL: $*"; exit 1; }
depends=$(dpkg-deb -f "$package" Depends)
recommends=$(dpkg-deb -f "$package" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
grep -qw fonts-liberation <<<"$depends" || fail "does not depend on fonts-liberation"
grep -qw qt6-wayland <<<"$recommends" || fail "does not recommend qt6-wayland"
commands=$release/compile_commands.json
grep -q -- '-O2' "$commands" || fail "the program was not compiled with dpkg's -O2"
! grep -q -- '-O3' "$commands" || fail "the build type adds -O3 to dpkg's flags"
echo "relations and flags: as the README says"
