#!/usr/bin/env bash
# Lintian on the Debian package: no error and no warning (its informational notes are listed).
#
#   lintian_test.sh PACKAGE_FOLDER
set -euo pipefail
package=$(ls "$1"/hueplate_*_amd64.deb)
report=$(lintian --tag-display-limit 0 --info "$package" 2>&1 | grep -v 'root privileges' || true)
echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings"
  exit 1
fi
echo "lintian: no errors or warnings"
