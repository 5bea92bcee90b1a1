#!/bin/sh
# Prepares the Wine prefix that the end-to-end tests copy for each of their X displays:
#   make_prefix.sh ROOT
# Made once and kept; the copies of an earlier run are removed.
set -e
# Without the suite's temporary folder: Wine 10 (Debian 13) aborts as it starts, before any
# Windows code ("free(): invalid pointer"), whenever TMPDIR is set, and Wine keeps its own
# temporary files in the prefix anyway.
unset TMPDIR
root=$1
mkdir -p "$root"
rm -rf "$root"/session-*
# The template's settings, in the name of a file it holds: a template made before a setting
# was added is made anew.
made="$root/template/.hueplate-keyboard-cues-hidden"
if [ -f "$made" ]; then
  exit 0
fi
rm -rf "$root/template"
rm -rf "$root/template.new"
# Wine's loader without address randomization, as run_exe.sh starts it (see there).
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
# Focus cues hidden until the keyboard is used, as Windows has them out of the box (Wine shows
# them at all times): the same user preferences as Wine's but for that one bit.
WINEPREFIX="$root/template.new" WINEDEBUG=-all DISPLAY= \
  $fixed_layout wine reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY \
  /d 1000028012000000 /f >/dev/null 2>&1
WINEPREFIX="$root/template.new" wineserver --wait
touch "$root/template.new/.hueplate-keyboard-cues-hidden"
mv "$root/template.new" "$root/template"
