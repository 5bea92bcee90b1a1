#!/bin/sh
# Starts a Windows program under Wine for the end-to-end tests:
#   run-exe.sh ROOT PROGRAM.exe [ARGUMENTS...]
# Each X display (each test process has its own) gets its own Wine prefix, copied from the
# prepared ROOT/template, so parallel tests share neither a Wine server nor a clipboard.
set -e
root=$1
exe=$2
prefix=$root/display-${DISPLAY#:}
if [ ! -d "$prefix" ]; then
  # Hard links: quick and small. Wine replaces the files it changes (the registry) rather
  # than writing into them, so the template stays as it was.
  cp -al "$root/template" "$prefix.$$"
  mv "$prefix.$$" "$prefix"
fi
export WINEPREFIX="$prefix" WINEDEBUG="${HUEPLATE_WINEDEBUG:--all}"
shift 2
exec wine "$exe" "$@"
