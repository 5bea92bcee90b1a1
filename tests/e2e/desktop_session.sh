#!/usr/bin/env bash
# desktop_session.sh DESKTOP [DIR]: runs a desktop's shell on this X server ($DISPLAY) as its
# login session would, with a session bus and a system bus of its own, their sockets in DIR.
#   gnome-x11, kde-x11          the shell is this X server's window manager;
#   gnome-wayland, kde-wayland  the shell is a Wayland compositor whose output is a window on
#                               this X server (so that input to the X server reaches it), with
#                               its Xwayland. Once both answer, DIR/session holds the lines
#                               WAYLAND_DISPLAY=..., DISPLAY=... and XAUTHORITY=... for its clients.
#   weston-wayland              the same with Weston's desktop shell and no X server at all: its
#                               clients see Wayland only, and draw their own frames. DIR/session
#                               holds WAYLAND_DISPLAY=... alone.
# DIR/ready appears once the desktop is as a person finds it after logging in: started, with
# GNOME's overview (which it opens at the start) closed; DIR/failed, if it cannot get there.
# It runs until SIGTERM ends it as a logout does (the shell, then the rest of its process
# group), until it is killed with its group, or until the process that started it (the test)
# has gone, however that went: CTest kills a test that runs too long, and the session's process
# group is its own.
set -euo pipefail
desktop=$1
dir=${2:-/tmp/hueplate-desktop-${HUEPLATE_TEST_SESSION:?}}
mkdir -p "$dir"
chmod 700 "$dir"
exec >"$dir/log" 2>&1  # what the shells say, for a test that has to say why they failed
shell=""

# A Wayland shell makes its Xwayland's displays itself: /tmp/.X<n>-lock, holding the shell's
# process id, and the socket /tmp/.X11-unix/X<n>. GNOME 48 leaves both when a signal ends it,
# any shell when it is killed: once the shell has gone, those still holding its id go too.
# Meanwhile each is named in the suite's temporary folder (x-display-<n>), where the suite's
# last check finds those of a session that could not end so.
displays_of() {
  grep -lxs -- " *$1" /tmp/.X*-lock | sed 's|^/tmp/[.]X||; s|-lock$||' || true
}
name_displays() {
  [[ -n ${TMPDIR:-} ]] || return 0
  for n in $(displays_of "$shell"); do echo "$shell" >"$TMPDIR/x-display-$n"; done
}
release_displays() {
  [[ -n $shell ]] || return 0
  for n in $(displays_of "$shell"); do rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock"; done
  [[ -z ${TMPDIR:-} ]] || { grep -lxs -- "$shell" "$TMPDIR"/x-display-* | xargs -r rm -f; } || true
}
# However the session ends, its shell ends first, given a while; then what it leaves, and the
# rest of the session.
end_session() {
  trap - TERM EXIT
  if [[ -n $shell ]]; then
    kill -TERM "$shell" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$shell" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$shell" 2>/dev/null || true
    wait "$shell" 2>/dev/null || true
    release_displays
  fi
  kill -KILL 0
}
trap end_session TERM
trap '[[ -e $dir/ready ]] || touch "$dir/failed"; end_session' EXIT
starter=$PPID
(
  while kill -0 "$starter" 2>/dev/null; do sleep 1; done
  kill -TERM $$
  sleep 10
  kill -KILL 0
) &

# The buses: the shells ask the system bus for the login manager, locale and colour services,
# and go on without them.
bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/$1" >/dev/null 2>&1 &
  for _ in $(seq 100); do [[ -S $dir/$1 ]] && return; sleep 0.05; done
  echo "the $1 bus did not start" >&2
  exit 1
}
bus session-bus
bus system-bus
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/session-bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/system-bus"
export XDG_RUNTIME_DIR=$dir
# Settings of this session only, none of the user's; no animations, and no notifications
# showing over the windows (they go to the list only), as a person who wants a quiet desktop
# sets them (GNOME still animates a window's mapping). GNOME 48 greets a session of root, as the
# suite runs in a container, with a notice that stays over the top of the screen.
export XDG_CONFIG_HOME=$dir/config GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '%s\n' '[org/gnome/desktop/interface]' enable-animations=false \
  '[org/gnome/desktop/notifications]' show-banners=false >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
printf '[Compositing]\nAnimationSpeed=0\n' >"$XDG_CONFIG_HOME/kwinrc"

# KWin's binaries carry a file capability that a container may refuse to grant; a copy without
# it runs the same.
kwin() {
  local name=$1
  shift
  cp "$(command -v "$name")" "$dir/$name"
  exec "$dir/$name" "$@"
}

# The X11 sockets a process listens on, by their paths (/tmp/.X11-unix/X2).
x11_sockets_of() {
  local inodes
  inodes=$(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
  awk -v inodes="$inodes" 'BEGIN { n = split(inodes, list, "\n"); for (i = 1; i <= n; i++) own[list[i]] = 1 }
    ($7 in own) && $8 ~ "^/tmp/[.]X11-unix/X" { print $8 }' /proc/net/unix
}

# Writes what the Wayland session's clients need once its socket and its Xwayland are up.
# KWin 6 listens on its X display itself and starts Xwayland only for a first X client: it
# is given one, a connection that goes as soon as it is made.
announce() {
  local compositor=$1 socket=$2 xwayland="" x11
  for _ in $(seq 600); do
    xwayland=$(pgrep -P "$compositor" -x Xwayland || true)
    [[ -S $dir/$socket && -n $xwayland ]] && break
    if ! kill -0 "$compositor" 2>/dev/null; then
      echo "the compositor ended before its Xwayland came up" >&2
      exit 1
    fi
    for x11 in $(x11_sockets_of "$compositor"); do
      python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
        "$x11" 2>/dev/null || true
    done
    sleep 0.05
  done
  [[ -n $xwayland ]] || { echo "no Xwayland came up" >&2; exit 1; }
  local args display="" auth=""
  mapfile -d '' args <"/proc/$xwayland/cmdline"
  for i in "${!args[@]}"; do
    [[ ${args[$i]} == :* ]] && display=${args[$i]}
    [[ ${args[$i]} == -auth ]] && auth=${args[$((i + 1))]}
  done
  local number=${display#:}
  for _ in $(seq 600); do [[ -S /tmp/.X11-unix/X$number ]] && break; sleep 0.05; done
  printf 'WAYLAND_DISPLAY=%s\nDISPLAY=%s\nXAUTHORITY=%s\n' "$socket" "$display" "$auth" \
    >"$dir/session.new"
  mv "$dir/session.new" "$dir/session"
}

# Weston has started once its shell has shown its background.
weston_started() {
  for _ in $(seq 600); do
    [[ -S $dir/$1 ]] && grep -q "launching '.*weston-desktop-shell'" "$dir/log" && break
    sleep 0.05
  done
  [[ -S $dir/$1 ]] || { echo "Weston did not start" >&2; exit 1; }
  printf 'WAYLAND_DISPLAY=%s\n' "$1" >"$dir/session.new"
  mv "$dir/session.new" "$dir/session"
}

# GNOME Shell opens its overview once it has started; it is closed as Escape would.
overview() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties."$1" org.gnome.Shell OverviewActive "${@:2}" \
    2>/dev/null
}
# It is closed once the shell has said that it started, at the end of its start-up animation (as
# a person presses Escape once it shows): closed while the animation runs, GNOME 48 now and then
# went on taking every click itself for the rest of the session, none reaching a window.
close_overview() {
  for _ in $(seq 1200); do
    grep -q "GNOME Shell started at" "$dir/log" && break
    sleep 0.05
  done
  grep -q "GNOME Shell started at" "$dir/log" || {
    echo "GNOME Shell did not say that it started" >&2
    exit 1
  }
  for _ in $(seq 1200); do [[ $(overview Get) == "(<true>,)" ]] && break; sleep 0.05; done
  for _ in $(seq 200); do
    overview Set "<false>" >/dev/null
    [[ $(overview Get) == "(<false>,)" ]] && return
    sleep 0.05
  done
  echo "GNOME Shell's overview did not close" >&2
  exit 1
}
# KWin takes the window manager's selection early; its bus name comes once it has started.
kwin_started() {
  for _ in $(seq 1200); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.kde.KWin 2>/dev/null | grep -q true && return
    sleep 0.05
  done
  echo "KWin did not start" >&2
  exit 1
}

case $desktop in
  gnome-x11)
    gnome-shell --x11 --replace &
    shell=$!
    close_overview
    ;;
  kde-x11)
    (kwin kwin_x11 --replace) &
    shell=$!
    kwin_started
    ;;
  gnome-wayland)
    # Mutter gives up when another X server's socket appears at the display it is taking,
    # which happens where the suite's many X servers take the lowest free numbers: its
    # Xwayland takes displays from 1024 on, as under a login manager, far above theirs.
    RUNNING_UNDER_GDM=1 gnome-shell --nested --wayland --wayland-display=wayland-desktop &
    shell=$!
    announce "$shell" wayland-desktop
    close_overview
    ;;
  kde-wayland)
    (kwin kwin_wayland --x11-display="$DISPLAY" --socket=wayland-desktop --xwayland \
      --width 1000 --height 740 --no-lockscreen --no-global-shortcuts) &
    shell=$!
    announce "$shell" wayland-desktop
    kwin_started
    ;;
  weston-wayland)
    # No panel (its launcher would open a terminal for a click Weston takes before it has seen
    # the pointer arrive), no screen lock, no on-screen keyboard.
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n[input-method]\npath=\n' \
      >"$dir/weston.ini"
    weston --backend=x11-backend.so --socket=wayland-desktop --width=1000 --height=740 \
      --config="$dir/weston.ini" &
    shell=$!
    weston_started wayland-desktop
    ;;
  *)
    echo "unknown desktop: $desktop" >&2
    exit 2
    ;;
esac
name_displays
touch "$dir/ready"
wait "$shell"  # the session ends with its shell
