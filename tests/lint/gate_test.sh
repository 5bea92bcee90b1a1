#!/usr/bin/env bash
# The lint and the format check fail when they should: a file with a planted fault of each
# kind, checked the way the tree is, must make them fail and name the fault.
#
#   gate_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2/lint-gate
rm -rf "$work"
mkdir -p "$work/toolkit"
# Inside the source tree's folders so that its .clang-tidy applies, as to every own file.
planted=$work/toolkit/planted.cpp
cat >"$planted" <<'CPP'
#include <cstddef>
int* Planted() { return NULL; }
CPP
cat >"$work/compile_commands.json" <<JSON
[{"directory": "$work", "file": "$planted", "command": "c++ -std=c++20 -c $planted"}]
JSON
cp "$source_dir/.clang-tidy" "$work/.clang-tidy"

if output=$("$source_dir/scripts/lint" "$work" 'toolkit/planted' 2>&1); then
  echo "FAIL: the lint passed a planted fault:"
  echo "$output"
  exit 1
fi
grep -q 'modernize-use-nullptr' <<<"$output" || { echo "FAIL: fault not named: $output"; exit 1; }

misformatted=$work/toolkit/misformatted.cpp
printf 'int  Misformatted( ) {return 1;}\n' >"$misformatted"
cp "$source_dir/.clang-format" "$work/.clang-format"
if output=$("$source_dir/scripts/format_check" "$misformatted" 2>&1); then
  echo "FAIL: the format check passed a misformatted file:"
  echo "$output"
  exit 1
fi
grep -q 'misformatted.cpp' <<<"$output" || { echo "FAIL: file not named: $output"; exit 1; }
echo "both gates fail on their planted faults"
