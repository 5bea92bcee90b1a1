# Shared by the shell tests: a private X server. Sourced, not run.

# Starts Xvfb on a free display number; sets DISPLAY and xvfb_pid.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  local number
  read -r number < "$fifo"
  rm -f "$fifo"
  export DISPLAY=:$number
}
