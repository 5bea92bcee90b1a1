#!/usr/bin/env bash
# The suite leaves nothing behind: run after every other test, it finds the processes still
# running from the run (each test's TMPDIR is the suite's temporary folder, which they inherit),
# gives them a while to end, then names and kills those left and fails; and it removes the
# folder. What a process killed with its test could not take with it (the socket of a bus, an
# empty folder) goes with the folder, as do the lock files Wine leaves in its servers' folders
# by design; any other file left there is a test's, named, and fails.
#
# Then it names what is new in /tmp since the run began under the names the suite's programs
# give what they leave there (buses' sockets, X servers' locks, Qt's runtime folder, Wine's
# servers' folder): this run's, or another's on the same machine, which is why that alone does
# not fail.
#
#   leaves_nothing.sh FOLDER [LIST_OF_TMP_BEFORE]
# LEAVES_NOTHING_GRACE: how many seconds processes get to end (10).
set -uo pipefail
folder=$1
before=${2:-}
status=0

left_running() {
  grep -lsxzF -- "TMPDIR=$folder" /proc/[0-9]*/environ | tr -dc '0-9\n'
}

# A Wine server ends a moment after its last program, a bus after its session.
deadline=$((SECONDS + ${LEAVES_NOTHING_GRACE:-10}))
while [[ -n "$(left_running)" ]] && ((SECONDS < deadline)); do
  sleep 0.1
done
pids=$(left_running)
if [[ -n "$pids" ]]; then
  echo "processes of the run still running:"
  # shellcheck disable=SC2086  # one id a word
  ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)"
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null
  status=1
fi

# A desktop session names each X display its shell made (x-display-<n>, holding the shell's
# id) until it has ended and removed it: one named still there, held by that id, was left (its
# shell ended above if it had not).
for record in "$folder"/x-display-*; do
  [[ -f $record ]] || continue
  n=${record##*/x-display-}
  pid=$(cat "$record")
  if grep -qxs -- " *$pid" "/tmp/.X$n-lock"; then
    echo "an X display left by a desktop session: /tmp/.X$n-lock, /tmp/.X11-unix/X$n"
    rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"
  fi
done

if [[ -d "$folder" ]]; then
  files=$(find "$folder" -mindepth 1 ! -type d ! -type s ! -path '*/wine-*/server-*/lock')
  if [[ -n "$files" ]]; then
    echo "files left in the temporary folder:"
    head -20 <<<"$files"
    status=1
  fi
  rm -rf "$folder"
fi

if [[ -f "$before" ]]; then
  new=$(find /tmp -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -vxF -f "$before" | grep -E '^(dbus-|\.X[0-9]+-lock$|runtime-|hueplate-|wine-)' \
    | grep -vxF "$(basename "$folder")")
  if [[ -n "$new" ]]; then
    echo "new in /tmp since the run began (this run's or another's): $(wc -l <<<"$new")"
    head -10 <<<"$new"
  fi
  rm -f "$before"
fi
exit $status
