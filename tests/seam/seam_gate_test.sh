#!/usr/bin/env bash
# The toolkit links without the program, and the check of that fails when it should: the
# toolkit alone with a planted file that calls into the program must not link, and the
# linker must name the call.
#
#   seam_gate_test.sh BUILD_DIR
set -uo pipefail
build=$1
if output=$(cmake --build "$build" --target toolkit_with_planted_call 2>&1); then
  echo "FAIL: the toolkit linked with a call into the program"
  exit 1
fi
if ! grep -q 'undefined reference to .Form1Design' <<<"$output"; then
  echo "FAIL: the build failed, but not on the planted call:"
  echo "$output" | tail -20
  exit 1
fi
echo "the toolkit does not link with a call into the program"
