#!/bin/sh
# Prepares the Wine prefix that the end-to-end tests copy for each of their X displays:
#   make-prefix.sh ROOT
# Made once and kept; the copies of an earlier run are removed.
set -e
root=$1
mkdir -p "$root"
rm -rf "$root"/session-*
if [ -f "$root/template/system.reg" ]; then
  exit 0
fi
rm -rf "$root/template.new"
# Wine's loader without address randomization, as run-exe.sh starts it (see there).
fixed_layout="setarch $(uname -m) -R"
# No Mono or Gecko: the program needs neither, and their installers would ask.
WINEPREFIX="$root/template.new" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  DISPLAY= $fixed_layout wineboot --init
# A program that crashes ends there, with no debugger waiting for a person.
WINEPREFIX="$root/template.new" WINEDEBUG=-all DISPLAY= \
  $fixed_layout wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 0 /f \
  >/dev/null 2>&1
WINEPREFIX="$root/template.new" WINEDEBUG=-all DISPLAY= \
  $fixed_layout wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
  >/dev/null 2>&1
WINEPREFIX="$root/template.new" wineserver --wait
mv "$root/template.new" "$root/template"
