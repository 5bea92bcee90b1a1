#!/usr/bin/env bash
# The final check can fail: on a folder of its own, with a process started under it that would
# outlive the run and a file a test forgot, leaves_nothing.sh fails, names both, and leaves
# neither behind; with only a socket and an empty folder, it passes and removes them; with a
# desktop session's X display left in /tmp, it fails, names it and removes it.
#
#   gate_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
status=0

mkdir "$folder/empty"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$folder/bus"
if ! said=$("$here/leaves_nothing.sh" "$folder"); then
  echo "FAIL: a socket and an empty folder failed the check: $said"
  status=1
fi
[[ ! -e "$folder" ]] || { echo "FAIL: the folder is still there"; status=1; }

mkdir "$folder"
touch "$folder/forgotten.log"
# Not this script's child: it goes as soon as it is killed.
sleeper=$(TMPDIR=$folder bash -c 'sleep 300 >/dev/null 2>&1 & echo $!')
if said=$(LEAVES_NOTHING_GRACE=1 "$here/leaves_nothing.sh" "$folder"); then
  echo "FAIL: a process and a file left passed the check"
  status=1
fi
grep -q "sleep 300" <<<"$said" || { echo "FAIL: the process was not named: $said"; status=1; }
grep -q "forgotten.log" <<<"$said" || { echo "FAIL: the file was not named: $said"; status=1; }
for _ in $(seq 50); do [[ -e /proc/$sleeper ]] && sleep 0.1; done
[[ ! -e /proc/$sleeper ]] || { echo "FAIL: the process still runs"; kill "$sleeper"; status=1; }
[[ ! -e "$folder" ]] || { echo "FAIL: the folder is still there"; rm -rf "$folder"; status=1; }
# A desktop session's X display, named in the folder, its lock still there with the id of a
# shell that has gone: named, and removed with its socket.
mkdir "$folder"
display=900
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
gone=$(bash -c 'echo $$')
printf '%10d\n' "$gone" >"/tmp/.X$display-lock"
echo "$gone" >"$folder/x-display-$display"
if said=$("$here/leaves_nothing.sh" "$folder"); then
  echo "FAIL: an X display left passed the check"
  status=1
fi
grep -q "/tmp/.X$display-lock" <<<"$said" || { echo "FAIL: the display was not named: $said"; status=1; }
[[ ! -e /tmp/.X$display-lock ]] || { echo "FAIL: the lock is still there"; rm -f "/tmp/.X$display-lock"; status=1; }
[[ ! -e "$folder" ]] || { echo "FAIL: the folder is still there"; rm -rf "$folder"; status=1; }
((status == 0)) && echo "the final check fails on what a run leaves, and removes it"
exit $status
