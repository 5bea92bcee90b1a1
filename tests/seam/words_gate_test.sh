#!/usr/bin/env bash
# The check that the toolkit holds none of the program's words fails when it should: on an
# archive that spells one of them, it must fail and name the word.
#
#   words_gate_test.sh BUILD_DIR PROGRAM_WORDS PLANTED_ARCHIVE
set -uo pipefail
here=$(dirname "$0")
if ! built=$(cmake --build "$1" --target planted_words 2>&1); then
  echo "FAIL: the planted file did not build:"
  echo "$built" | tail -20
  exit 1
fi
if output=$("$here/knows_no_words.sh" "$2" "$3"); then
  echo "FAIL: the check passed an archive that spells the program's words:"
  echo "$output"
  exit 1
fi
if ! grep -q 'holds the program.s "Copy into Clipboard"' <<<"$output"; then
  echo "FAIL: the check failed, but did not name the planted word:"
  echo "$output"
  exit 1
fi
echo "the check names a program word planted in the toolkit"
