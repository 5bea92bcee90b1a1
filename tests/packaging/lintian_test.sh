#!/usr/bin/env bash
# Lintian on the Debian package, with its informational and pedantic tags too: nothing to say.
#
#   lintian_test.sh PACKAGE_FOLDER
set -euo pipefail
package=$(ls "$1"/hueplate_*_amd64.deb)
# Lintian leaves a file of its ELF index in the temporary folder: it gets one of its own.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
report=$(lintian --display-info --pedantic --tag-display-limit 0 "$package" 2>&1 |
  grep -v 'root privileges' || true)
if [[ -n "$report" ]]; then
  echo "$report"
  echo "FAIL: lintian has something to say"
  exit 1
fi
echo "lintian: nothing to say"
