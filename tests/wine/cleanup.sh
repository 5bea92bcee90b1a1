#!/bin/sh
# After the Wine tests: the tests' copies of the prefix go, and so does the folder in /tmp where
# the Wine servers of every copy kept their sockets. Wine names that folder once, in the
# prefix's file "wineserver" (relative to /tmp, since the Wine scripts run Wine without
# TMPDIR), and leaves it behind when its servers end.
#   cleanup.sh ROOT
root=$1
# (A Wine server may still be writing its last registry save in a copy: what stays is removed
# by the next run's preparation.)
rm -rf "$root"/session-* 2>/dev/null
name=$(cat "$root/template/wineserver" 2>/dev/null) || exit 0
case $name in
  wine-??????) [ "${name#*/}" = "$name" ] && rm -rf "/tmp/$name" ;;
esac
exit 0
