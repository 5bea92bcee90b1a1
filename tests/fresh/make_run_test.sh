#!/usr/bin/env bash
# A newcomer's first command on a fresh Debian machine of a release (its codename) with only
# git and make: a clone of the repository and `make run` there show the window, with nothing
# installed by hand.
#
#   make_run_test.sh SOURCE_REPOSITORY CACHE_FOLDER RELEASE
set -euo pipefail
source "$(dirname "$0")/root.sh"
need_root
repository=$1
release=$3
tarball=$(root_tarball "$2" "$release")
root=$(unpack_root "$tarball")
trap end_test EXIT

git clone --quiet "$repository" "$root/hueplate"
start_xvfb
started=$SECONDS
log=$root/make-run.log
# JOBS, when the test runner sets it, keeps the build to the processors the test was given.
start_in_root "$root" "cd /hueplate && make run JOBS=${JOBS:-\$(nproc)}" "$log"
if ! window=$(wait_for_window Hueplate 900); then
  echo "FAIL: no window titled Hueplate on $release after $((SECONDS - started)) s; the end of" \
    "make run's output:"
  tail -30 "$log"
  exit 1
fi
echo "make run on a fresh $release root: window $window after $((SECONDS - started)) s"
build_log=$root/hueplate/build-run/build.log
if grep -E 'e2e_tests|unit_tests|backend_tests|_asan|GTest' "$build_log"; then
  echo "FAIL: make run built or looked for test or sanitizer targets"
  exit 1
fi
# What a newcomer reads: what it installs, that it builds and that it starts, in a few lines;
# the build's own lines are in its log.
if ! grep -q '^Installing: ' "$log" || ! grep -q '^Building Hueplate' "$log" ||
   ! grep -q '^Starting Hueplate' "$log" || grep -q 'Entering directory' "$log" ||
   [[ $(wc -l <"$log") -gt 6 ]]; then
  echo "FAIL: make run's output is not the few lines it should be:"
  cat "$log"
  exit 1
fi
