#!/bin/sh
# Runs a command in a D-Bus session of its own, as dbus-run-session does, with the bus's socket
# in the temporary folder ($TMPDIR: in the tests, the suite's own, which the suite removes)
# rather than where the system's session configuration puts it (/tmp, where a bus killed with
# its session leaves its socket for good):
#   session_bus.sh COMMAND [ARGUMENTS...]
# dbus-run-session starts the bus through this script too ("--nofork ..."), which then adds
# the address.
if [ "${1:-}" = --nofork ]; then
  exec dbus-daemon "$@" --address="unix:tmpdir=${TMPDIR:-/tmp}"
fi
exec dbus-run-session --dbus-daemon="$0" -- "$@"
