#!/usr/bin/env bash
# A newcomer's make run with no display: it says that it needs one and how to have one, before
# it installs or builds anything (no build folder is made).
#
#   make_run_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; echo "make run said:"; cat "$scratch/said"; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY make -C "$source" --no-print-directory run \
  RUNBUILD="$scratch/build-run" >"$scratch/said" 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "it ended with status 0"
grep -q "needs a display" "$scratch/said" || fail "it did not say that it needs a display"
grep -q "DISPLAY=:1 make run" "$scratch/said" || fail "it did not say how to have one"
[[ ! -e $scratch/build-run ]] || fail "it made its build folder before saying so"
echo "make run without a display: ok"
