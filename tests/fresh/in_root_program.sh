#!/usr/bin/env bash
# Runs a program installed in an unpacked root, for a test on the host that drives it (the
# end-to-end suite's --hueplate-command): with this process's DISPLAY, and with its font
# configuration (FONTCONFIG_FILE) copied into the root when one is set.
#
#   in_root_program.sh ROOT PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/root.sh"
root=$1
shift
fonts=
if [[ -n "${FONTCONFIG_FILE:-}" ]]; then
  cp "$FONTCONFIG_FILE" "$root/tmp/fonts.conf"
  fonts="FONTCONFIG_FILE=/tmp/fonts.conf"
fi
in_root "$root" "$fonts exec $*"
