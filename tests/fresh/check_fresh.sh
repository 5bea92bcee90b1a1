#!/usr/bin/env bash
# make check-fresh: the whole suite (make test) on a fresh root of a Debian release (its
# codename: bookworm, trixie), from a clone of the repository, as a newcomer's machine runs it.
# Needs root; takes a while (it installs everything the tests need, Wine among it).
#
#   check_fresh.sh SOURCE_REPOSITORY CACHE_FOLDER RELEASE
set -euo pipefail
source "$(dirname "$0")/root.sh"
need_root
release=$3
tarball=$(root_tarball "$2" "$release")
root=$(unpack_root "$tarball")
trap 'remove_root "$root"' EXIT
git clone --quiet "$1" "$root/hueplate"
started=$SECONDS
status=0
in_root "$root" "cd /hueplate && make test" || status=$?
echo "make test on a fresh $release root: exit $status after $((SECONDS - started)) s"
exit "$status"
