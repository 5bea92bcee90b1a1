#!/usr/bin/env bash
# The program as a screen reader meets it: a private X server, a private D-Bus session with the
# AT-SPI bus (as a desktop session has), the program with accessibility on, and an AT-SPI
# client (screen_reader.py, Debian's python3 with pyatspi) that reads and drives it.
#
#   screen_reader_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb.sh"
start_xvfb
# The session's runtime folder, where the accessibility bus puts its socket: a temporary one.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'stop_xvfb; rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Qt turns its AT-SPI bridge on when the session says a screen reader runs; here it is told so.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$here/../suite/session_bus.sh" bash -c '
  source "$2/../processes.sh"
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  # Bounded, so that a call that makes it take gigabytes ends it instead of the machine (a
  # sanitized build, whose test sets LSAN_OPTIONS, reserves its shadow memory up front: there
  # the sanitizer bounds it).
  if [ -n "${LSAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=1024" "$1" &
  else
    (ulimit -v 4000000; exec "$1") &
  fi
  program=$!
  program_start=$(started_at $program)
  status=0
  /usr/bin/python3 "$2/screen_reader.py" || status=$?
  if is_own $program "$program_start"; then
    kill $program
  else
    echo "the program ended before the screen reader was done" >&2
    status=1
  fi
  wait $program 2>/dev/null || true
  exit $status' screen-reader "$program" "$here" 2> >(grep -v "^dbus-daemon" >&2)
