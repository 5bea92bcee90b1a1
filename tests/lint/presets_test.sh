#!/usr/bin/env bash
# CMakePresets.json reads, and what its presets name is there: the asan build preset's
# targets are targets of this build, and the asan test preset picks the sanitized tests.
#
#   presets_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
cd "$source_dir"
cmake --list-presets=all >/dev/null
targets=$(python3 -c 'import json, sys
presets = json.load(open("CMakePresets.json"))["buildPresets"]
print(" ".join(next(p for p in presets if p["name"] == "asan")["targets"]))')
known=$(cmake --build "$build" --target help)
for target in $targets; do
  grep -qE "^\.\.\. $target( |$)" <<<"$known" || { echo "FAIL: no target $target"; exit 1; }
done
picked=$(ctest --test-dir "$build" -N -R '^asan\.' | grep -c 'Test *#' || true)
[[ $picked -gt 0 ]] || { echo "FAIL: the asan filter picks no test"; exit 1; }
echo "the presets name what there is"
