#!/usr/bin/env bash
# Makes the fresh Debian 12 root's tarball for the tests that use it, once per build folder.
#
#   make_root.sh CACHE_FOLDER
set -euo pipefail
source "$(dirname "$0")/root.sh"
need_root
started=$SECONDS
tarball=$(root_tarball "$1")
echo "fresh root: $tarball ($(du -h "$tarball" | cut -f1), $((SECONDS - started)) s)"
