# Shared by the shell tests: a private X server. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# Starts Xvfb on a free display number; sets DISPLAY, xvfb_pid, xvfb_start and xvfb_log.
# -noreset: without it the server starts afresh whenever its last client leaves, and a client
# that connects meanwhile (a program started right after a helper that looked at the screen)
# is refused or cut off. -r: no autorepeat, so that a key tapped while the machine is busy is
# never typed twice.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  xvfb_log=$(mktemp /tmp/hueplate-xvfb-XXXXXX)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -r 3>"$fifo" 2>"$xvfb_log" &
  xvfb_pid=$!
  local number
  read -r number < "$fifo"
  rm -f "$fifo"
  xvfb_start=$(started_at "$xvfb_pid")
  export DISPLAY=:$number
}

# Ends the X server; if it had ended by itself, says so with the end of what it said.
stop_xvfb() {
  [[ -n "${xvfb_pid:-}" ]] || return 0
  if is_own "$xvfb_pid" "$xvfb_start"; then
    kill "$xvfb_pid"
  else
    echo "the X server $DISPLAY ended under the test; the end of its output:" >&2
    tail -10 "$xvfb_log" >&2
  fi
  rm -f "$xvfb_log"
  xvfb_pid=
}
