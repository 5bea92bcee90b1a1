#!/bin/sh
# Starts a Windows program under Wine for the end-to-end tests:
#   run_exe.sh ROOT PROGRAM.exe [ARGUMENTS...]
# Each test process (HUEPLATE_TEST_SESSION, unique, set by the tests) gets its own Wine prefix,
# copied from the prepared ROOT/template, so tests share neither a Wine server nor a clipboard, nor a
# Wine desktop still bound to an X server that an earlier test has shut down.
# With HUEPLATE_WINE_DPI set (120, 144, ...) the prefix's screen has that many dots per inch.
#   run_exe.sh ROOT --end-session
# ends the Wine servers of this test process's prefixes, and every Windows process they hold:
# a server must not outlive its test (a prefix folder removed later may have its number, by
# which Wine finds a prefix's server, taken by a new one).
# A session kept for a group of cases (tests/e2e/kept_server.cpp) is ended in parts:
#   run_exe.sh ROOT --end-session --case CASE
# ends every process marked with that case (HUEPLATE_TEST_CASE), and the Wine servers of the
# session's prefixes at other scales than the kept one's;
#   run_exe.sh ROOT --end-session --slot SESSION
# ends the session's Wine servers and every process marked with the session (HUEPLATE_TEST_SESSION),
# its X server too. Either fails when a process is still there 10 s later; the caller carries
# neither mark.
set -e
# Without the suite's temporary folder: Wine 10 (Debian 13) aborts as it starts, before any
# Windows code ("free(): invalid pointer"), whenever TMPDIR is set, and Wine keeps its own
# temporary files in the prefix anyway.
unset TMPDIR
root=$1
exe=$2
session=${HUEPLATE_TEST_SESSION:-0}

# The processes whose environment holds $1 (NAME=value).
marked() {
  grep -lsxzF -- "$1" /proc/[0-9]*/environ 2>/dev/null | tr -dc '0-9\n'
}

# Ends the processes marked with $1: asked first, as a user's session ends them, then killed.
end_marked() {
  for signal in TERM KILL; do
    pids=$(marked "$1")
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086  # one id a word
    kill -$signal $pids 2>/dev/null || true
    tries=50
    while [ -n "$(marked "$1")" ] && [ $tries -gt 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
  done
  [ -z "$(marked "$1")" ] || { echo "still running: $(marked "$1" | tr '\n' ' ')" >&2; return 1; }
}

end_servers() {  # of the session's prefixes but those named $1
  for prefix in "$root"/session-"$session"-dpi*; do
    case "$prefix" in "$1") continue ;; esac
    # No server left (it ended on its own): nothing to do.
    [ ! -d "$prefix" ] || WINEPREFIX="$prefix" timeout 10 wineserver -k >/dev/null 2>&1 || true
  done
}

if [ "$exe" = --end-session ]; then
  case "${3:-}" in
    --case)
      end_servers "$root/session-$session-dpi96"
      end_marked "HUEPLATE_TEST_CASE=$4" ;;
    --slot)
      session=$4
      end_servers ""
      end_marked "HUEPLATE_TEST_SESSION=$session" ;;
    *) end_servers "" ;;
  esac
  exit
fi
# A copy of the template: Wine's DLL folders (hundreds of megabytes, only read) as hard links,
# everything else (the registry, which Wine rewrites in place) as real copies.
copy_prefix() {
  mkdir "$2" "$2/drive_c" "$2/drive_c/windows"
  for entry in "$1"/* "$1"/.update-timestamp "$1"/drive_c/* "$1"/drive_c/windows/*; do
    relative=${entry#"$1"/}
    case "$relative" in
      drive_c | drive_c/windows) ;;
      drive_c/windows/*) if [ -d "$entry" ]; then cp -al "$entry" "$2/$relative"; else cp -a "$entry" "$2/$relative"; fi ;;
      *) cp -a "$entry" "$2/$relative" ;;
    esac
  done
}

# Debian's Wine has no preloader to keep the addresses Windows programs expect free: the heap
# of its loader starts at a random place, and about one start in a few thousand it covers the
# page that Wine must map at 0x7ffe0000 ("failed to map the shared user data"), and the program
# never starts. Without address randomization the heap starts right after the loader, clear of
# it. (Wine maps the Windows program and its DLLs at addresses of its own either way.)
fixed_layout="setarch $(uname -m) -R"

dpi=${HUEPLATE_WINE_DPI:-96}
prefix=$root/session-$session-dpi$dpi
# Wine's own errors go with the test's output, to say why a program did not start or run;
# its notes on what it does not implement would drown them.
export WINEDEBUG="${HUEPLATE_WINEDEBUG:-fixme-all}"
if [ ! -d "$prefix" ]; then
  copy_prefix "$root/template" "$prefix.$$"
  if [ "$dpi" != 96 ]; then
    WINEPREFIX="$prefix.$$" $fixed_layout wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    WINEPREFIX="$prefix.$$" wineserver --wait
  fi
  # Another program of the session may have made it meanwhile: then the first one stays.
  mv -T "$prefix.$$" "$prefix" 2>/dev/null || rm -rf "$prefix.$$"
fi
export WINEPREFIX="$prefix"
# The Wine server outlives the program by a moment; started here, apart from the test's
# output, it cannot keep the test runner waiting for that output to end.
wineserver -p1 </dev/null >/dev/null 2>&1 || true  # already running: fine
shift 2
exec $fixed_layout wine "$exe" "$@"
