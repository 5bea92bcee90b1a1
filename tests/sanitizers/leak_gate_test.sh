#!/usr/bin/env bash
# The leak check sees the program's own leaks: the sanitized end-to-end run of a build with a
# leak planted in the copy button's handler must fail, and the report must name the handler.
#
#   leak_gate_test.sh E2E_TESTS PLANTED_PROGRAM
# (LSAN_OPTIONS, with the suppressions, comes from the test's environment.)
set -euo pipefail
e2e_tests=$1
program=$2
if output=$("$e2e_tests" --hueplate-command="$program" \
  --gtest_filter=CopyTest.ClickingClipCopiesTheSelectedSwatchsCode 2>&1); then
  echo "FAIL: the planted leak went unreported"
  echo "$output"
  exit 1
fi
if ! grep -q 'LeakSanitizer: detected memory leaks' <<<"$output" ||
  ! grep -q 'Form1::Clip_Click' <<<"$output"; then
  echo "FAIL: the run failed, but not on the planted leak:"
  echo "$output"
  exit 1
fi
echo "the planted leak in Clip_Click was reported and failed the run"
