# Shared by the shell tests: signals only for the processes a test started itself. Sourced,
# not run.
#
# A process id is free again as soon as its process has ended and been waited for (bash waits
# for its background jobs at once), and the suite starts processes by the thousand: an id kept
# from earlier may name another test's X server by now. So each id is kept with the start time
# of its process and checked against it before anything is sent to it.

# The start time of process PID (clock ticks since boot); nothing when there is no such process.
started_at() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }  # after the command name, which may hold spaces and parentheses
  cut -d' ' -f20 <<<"$stat"
}

# Whether PID is still the process that started at START.
is_own() {
  [[ -n "${1:-}" && -n "${2:-}" && "$(started_at "$1")" == "$2" ]]
}
