#!/bin/sh
# Ends a group's kept X servers and Wine sessions (tests/e2e/kept_server.cpp), at the group's
# end, whatever became of its cases:
#   end_pool.sh ROOT POOL
# Fails when something of a slot would not end.
root=$1
pool=$2
status=0
for server in "$pool"/slot-*.server; do
  [ -f "$server" ] || continue
  read -r _display _pid _started session <"$server"
  "$(dirname "$0")/run_exe.sh" "$root" --end-session --slot "$session" || status=1
done
rm -rf "$pool"
exit $status
