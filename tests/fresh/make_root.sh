#!/usr/bin/env bash
# Makes the tarball of a fresh root of a Debian release (its codename) for the tests that use
# it, once per build folder.
#
#   make_root.sh CACHE_FOLDER RELEASE
set -euo pipefail
source "$(dirname "$0")/root.sh"
need_root
started=$SECONDS
tarball=$(root_tarball "$1" "$2")
echo "fresh root: $tarball ($(du -h "$tarball" | cut -f1), $((SECONDS - started)) s)"
