#!/usr/bin/env bash
# Two builds of one commit give the same release, byte for byte: the package made by the release
# build and the exe of the Windows build are made once more, in folders at other paths and
# under another umask (0002, where the first is usually made under 0022), and the two sets
# (the .deb, the exe and their SHA256SUMS) are compared. What differs is shown with diffoscope.
#
#   reproducible_test.sh SOURCE_DIR RELEASE_DIR WINDOWS_EXE WORK_DIR
set -euo pipefail
source_dir=$1
release=$2
exe=$3
work=$4
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
rm -rf "$work"
mkdir -p "$work/first" "$work/second"
umask 0002
"$source_dir/scripts/release_build" "$work/release" >/dev/null 2>&1
cmake -S "$source_dir" --preset windows -B "$work/windows" >/dev/null
cmake --build "$work/windows" -j "${JOBS:-$(nproc)}" --target hueplate >/dev/null
cp "$release"/hueplate_*_amd64.deb "$exe" "$work/first/"
cp "$work/release"/hueplate_*_amd64.deb "$work/windows/hueplate.exe" "$work/second/"
for set in first second; do
  (cd "$work/$set" && sha256sum hueplate_*_amd64.deb hueplate.exe > SHA256SUMS)
done
status=0
for file in $(cd "$work/first" && ls); do
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "same: $file"
  else
    echo "FAIL: $file differs between the two builds:"
    diffoscope --text - "$work/first/$file" "$work/second/$file" 2>&1 | head -60 || true
    status=1
  fi
done
exit $status
