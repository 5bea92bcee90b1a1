#!/usr/bin/env bash
# The Windows program never loads a library of Windows' own from its own folder: a stranger's
# uxtheme.dll lies beside it (as in a Downloads folder) and Wine is told to prefer such native
# DLLs to its own; the program starts, shows its window, and the planted DLL has left no mark.
#
#   dll_search_test.sh WINE_ROOT PROGRAM.exe PLANTED_UXTHEME.dll
set -euo pipefail
root=$1
program=$2
planted=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb.sh"
folder=$(mktemp -d /tmp/hueplate-downloads-XXXXXX)
export HUEPLATE_TEST_SESSION=dll-$$-$(date +%s%N)
cleanup() {
  "$here/run_exe.sh" "$root" --end-session
  stop_xvfb
  rm -rf "$folder" "$root"/session-"$HUEPLATE_TEST_SESSION"-*
}
trap cleanup EXIT
cp "$program" "$folder/hueplate.exe"
cp "$planted" "$folder/uxtheme.dll"
start_xvfb
WINEDLLOVERRIDES="uxtheme=n,b" "$here/run_exe.sh" "$root" "$folder/hueplate.exe" &
# The window shows once the program has loaded what it loads at start.
for _ in $(seq 600); do
  if xdotool search --onlyvisible --name '^Hueplate$' >/dev/null 2>&1; then
    break
  fi
  sleep 0.05
done
if ! xdotool search --onlyvisible --name '^Hueplate$' >/dev/null 2>&1; then
  echo "FAIL: the window did not appear"
  exit 1
fi
if [[ -e "$folder/planted-dll-loaded" ]]; then
  echo "FAIL: the program loaded the uxtheme.dll lying beside it"
  exit 1
fi
echo "the planted uxtheme.dll was not loaded"
