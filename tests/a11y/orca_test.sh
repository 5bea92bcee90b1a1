#!/usr/bin/env bash
# The program with the real screen reader: a private X server with openbox, a private D-Bus
# session with the AT-SPI bus and registry, speech-dispatcher speaking through espeak-ng into a
# null audio driver; orca_walk.py starts Orca with its debug log, then the program, drives the
# window by keyboard and checks what Orca says. Skips (77) where Orca, the speech server or
# espeak-ng is missing.
#
#   orca_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in orca speech-dispatcher espeak-ng openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install_deps test installs it)"
    exit 77
  fi
done
# Orca refuses to start beside another Orca of the same user, and that one (a person's own
# screen reader) is never ended for a test.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "skipped: another Orca runs for this user, and a second one would not start"
  exit 77
fi
source "$here/../xvfb.sh"
start_xvfb
session=$(mktemp -d /tmp/hueplate-orca-XXXXXX)
cleanup() {
  stop_xvfb
  rm -rf "$session"
}
trap cleanup EXIT

# A home of its own: Orca's settings, speech-dispatcher's configuration and socket.
export HOME=$session XDG_CONFIG_HOME=$session/config XDG_RUNTIME_DIR=$session/run
export XDG_DATA_HOME=$session/data XDG_CACHE_HOME=$session/cache
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'default_driver=null\n' >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
"$here/../suite/session_bus.sh" bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  # Orca needs the accessibility bus up when it starts; it is, once the launcher answers.
  for _ in $(seq 300); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  exec /usr/bin/python3 "$2/orca_walk.py" "$1"' orca-session "$program" "$here" \
  2> >(grep -v "^dbus-daemon" >&2) || status=$?
kill "$window_manager" 2>/dev/null || true
exit "${status:-0}"
