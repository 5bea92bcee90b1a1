#!/bin/sh
# A kept slot (tests/e2e/kept_server.cpp) is handed on as new: a planted case leaves a program
# running, the clipboard owned, a key and a button down and fails; the next case in the slot
# finds none of it. With the clearing left out (HUEPLATE_PLANTED_UNCLEARED_SLOT) it finds it all.
#   kept_server_test.sh ROOT POOL PLANTED_LEFTOVERS E2E_TESTS HARNESS_ARGUMENTS...
# (its own --hueplate-wine-pool, given last, wins)
root=$1
pool=$2
planted=$3
e2e_tests=$4
shift 4
end_pool="$(dirname "$0")/end_pool.sh"
status=0

# Runs a case in the pool; what it says goes to $output. (Through a file: a program the planted
# case leaves running holds on to its output.)
case_in_pool() {
  "$@" --hueplate-wine-pool="$pool" >"$pool.output" 2>&1
  ran=$?
  output=$(cat "$pool.output")
  return $ran
}
run_pair() {  # $1: the status the second case must end with
  expected=$1
  shift
  case_in_pool "$planted" "$@"
  if [ $? -ne 1 ]; then
    echo "the planted case did not fail as planted:"; echo "$output"; status=1
  fi
  case_in_pool "$e2e_tests" "$@" --gtest_filter=KeptServerTest.FindsTheServerAsANewOne
  found=$?
  if [ $found -ne "$expected" ]; then
    echo "the next case ended with $found, not $expected:"; echo "$output"; status=1
  fi
}

"$end_pool" "$root" "$pool"
run_pair 0 "$@"
export HUEPLATE_PLANTED_UNCLEARED_SLOT=1
run_pair 1 "$@"
unset HUEPLATE_PLANTED_UNCLEARED_SLOT
# What was left, every check names.
for left in "clipboard has an owner" "primary selection has an owner" "windows are on the screen" \
  "a key is held" "a button is held" "pointer is elsewhere" "another case's programs run" \
  "Windows clipboard holds"; do
  case "$output" in *"$left"*) ;; *) echo "not seen when left: $left"; status=1 ;; esac
done
"$end_pool" "$root" "$pool" || status=1
rm -f "$pool.output"
exit $status
