#!/bin/sh
# Prepares the Wine prefix that the end-to-end tests copy for each of their X displays:
#   make-prefix.sh ROOT
# Made once and kept; the copies of an earlier run are removed.
set -e
root=$1
mkdir -p "$root"
rm -rf "$root"/display-*
if [ -f "$root/template/system.reg" ]; then
  exit 0
fi
rm -rf "$root/template.new"
# No Mono or Gecko: the program needs neither, and their installers would ask.
WINEPREFIX="$root/template.new" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  DISPLAY= wineboot --init
WINEPREFIX="$root/template.new" wineserver --wait
mv "$root/template.new" "$root/template"
