#!/bin/sh
# The Windows program is one self-contained file: it needs no DLL but Windows' own, and it
# carries its icon (the seven images check_icon.py names), its manifest and its version.
#   check_exe.sh hueplate.exe
set -e
exe=$1
fail() { echo "FAIL: $*"; exit 1; }
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
for dll in $imports; do
  case "$dll" in
    kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll) ;;  # known DLLs: always from System32
    *) fail "needs $dll, which Windows does not bring" ;;
  esac
done
resources=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc)
[ "$(echo "$resources" | grep -c 'RT_ICON \*/')" -eq 7 ] || fail "not the seven icon images"
echo "$resources" | grep -q 'RT_MANIFEST' || fail "no manifest"
echo "$resources" | grep -q 'VERSIONINFO' || fail "no version"
strings -n 8 "$exe" | grep -q "PerMonitorV2" || fail "no per-monitor DPI awareness in the manifest"
strings -n 8 "$exe" | grep -q "Common-Controls" || fail "no common controls v6 in the manifest"
strings -n 8 "$exe" | grep -q "asInvoker" || fail "the manifest asks for no execution level (asInvoker)"
size=$(stat -c %s "$exe")
echo "imports: $(echo $imports | tr '\n' ' ')"
echo "size: $size bytes"
