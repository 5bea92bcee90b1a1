# Shared by the fresh-machine tests: a minimal Debian root of a given release (its codename:
# bookworm for Debian 12, trixie for 13), as a newcomer's machine has it, a private X server,
# and waiting for a window. Sourced, not run.
#
# The root (mmdebstrap, variant apt, with git, make and ca-certificates) is made once per
# release and kept as a tarball in the build folder; each test unpacks its own copy and throws
# it away.

source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

# Skips the test (CTest's skip code) when not run as root: chroot and mounts need it.
need_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root (chroot and mounts); run make test as root to include it"
    exit 77
  fi
}

# This machine's own Debian release, by its codename.
own_release() {
  (source /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# The Debian archives this machine's apt uses, as apt sources for a root of RELEASE: its
# entries for RELEASE where it has them, else those for its own release, their suites renamed
# (bookworm-updates becomes trixie-updates): the same mirrors carry every release.
debian_sources() {
  local release=$1 from=$1
  if [[ -z "$(suite_entries "$release")" ]]; then
    from=$(own_release)
  fi
  suite_entries "$from" | sed -E "/^(deb |Suites:)/ s/\\b$from(-[a-z]+)?\\b/$release\\1/g"
}

# This machine's apt entries that name a suite of the release SUITE (one-line and deb822).
suite_entries() {
  local suite=$1 file
  [[ -n "$suite" ]] || return 0
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$file" ]] && grep -E "^deb .* $suite(-[a-z]+)?( |\$)" "$file" || true
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] && grep -qE "^Suites:.* $suite(-[a-z]+)?( |\$)" "$file" && { cat "$file"; echo; }
  done
  return 0
}

# Makes the cached tarball of RELEASE's root if it is not there yet; prints its path.
root_tarball() {
  local cache=$1 release=$2
  local tarball=$cache/$release-root.tar
  if [[ ! -s "$tarball" ]]; then
    mkdir -p "$cache"
    local sources
    sources=$(mktemp -d)/debian.sources  # mmdebstrap keeps the name
    debian_sources "$release" > "$sources"
    [[ -s "$sources" ]] || { echo "no Debian archive among this machine's apt sources" >&2; return 1; }
    # Written under another name first (mmdebstrap takes the format from the ending), so that
    # a run cut short leaves no half tarball behind.
    mmdebstrap --quiet --variant=apt --include=git,make,ca-certificates "$release" \
      "$cache/partial-$release-root.tar" "$sources" >&2
    rm -rf "$(dirname "$sources")"
    mv "$cache/partial-$release-root.tar" "$tarball"
  fi
  echo "$tarball"
}

# Unpacks a fresh copy of the root into a new folder; prints the folder.
unpack_root() {
  local tarball=$1
  local root
  root=$(mktemp -d /tmp/hueplate-fresh-XXXXXX)
  tar -xf "$tarball" -C "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  echo "$root"
}

# Runs a shell command as root inside the root, with /proc, /dev and /sys; the mounts live in
# a mount namespace of their own and go when the command ends. (Inside a chroot, as make
# check-fresh runs these tests, / is no mount point and keeps its propagation: the namespace
# around the chroot is private already.) The root reaches this test's X server by its
# abstract socket, as X clients on Linux do first. Its /tmp/.X11-unix is its own: its X
# servers' lock files are in its own /tmp, and sockets of one machine's servers beside the
# locks of another's make a server or a shell on either side take a display that is in use.
in_root() {
  local root=$1
  shift
  local propagation=private
  mountpoint -q / || propagation=unchanged
  unshare --mount --propagation "$propagation" -- bash -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      DISPLAY="$DISPLAY" LANG=C.UTF-8 /bin/bash -c "$*"' in-root "$root" "$@"
}

# Removes an unpacked root, unless something is still mounted inside it: removing it then
# would remove what is mounted there.
remove_root() {
  local root=$1
  if grep -q " $root/" /proc/mounts; then
    echo "still mounted inside $root; left in place" >&2
    return 1
  fi
  rm -rf "$root"
}

# Starts a shell command in the root in the background, in a process group of its own, with
# its output in LOG; sets `in_root_pid` and `in_root_start`.
start_in_root() {
  local root=$1 command=$2 log=$3
  set -m
  in_root "$root" "$command" >"$log" 2>&1 &
  in_root_pid=$!
  set +m
  in_root_start=$(started_at "$in_root_pid")
}

# Ends the process group in the root that `in_root_pid` (started at `in_root_start`) leads, if
# it still runs.
stop_in_root() {
  if is_own "${in_root_pid:-}" "${in_root_start:-}"; then
    kill -- -"$in_root_pid" 2>/dev/null || true
  fi
  in_root_pid=
}

# The end of a test: its process group in the root (if any) and its X server end, then the
# unpacked root goes. Set as the test's EXIT trap.
end_test() {
  stop_in_root
  stop_xvfb
  wait 2>/dev/null || true
  [[ -z "${root:-}" ]] || remove_root "$root"
}

# Waits until a window with exactly this title is mapped, at most `seconds`, and while the
# process group in the root runs (if there is one); prints the window's id.
wait_for_window() {
  local title=$1 seconds=$2
  local end=$((SECONDS + seconds))
  local id
  while ((SECONDS < end)); do
    [[ -z "${in_root_pid:-}" ]] || is_own "$in_root_pid" "${in_root_start:-}" || return 1
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
