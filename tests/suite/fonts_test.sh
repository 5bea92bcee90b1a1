#!/usr/bin/env bash
# suite.fonts makes its cache beside a system cache that is out of date: on a system of one font
# folder, cached and then changed (as a font package's trigger does after fontconfig's), the
# suite's configuration of it (fonts_conf.cmake) is cached by fonts.sh without a failure, and
# the cache is in the suite's folder.
#
#   fonts_test.sh CMAKE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export -n SOURCE_DATE_EPOCH

mkdir "$folder/fonts"
cp "$(fc-match -f '%{file}' sans)" "$folder/fonts/"
cat >"$folder/system.conf" <<CONF
<?xml version="1.0"?>
<fontconfig>
  <dir>$folder/fonts</dir>
  <cachedir>$folder/system-cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE=$folder/system.conf fc-cache || { echo "FAIL: the system's cache was not made"; exit 1; }
touch "$folder/fonts/fonts.alias"
"$cmake" -DSYSTEM_FONTS_CONF="$folder/system.conf" -DSUITE_FONTS_CACHE="$folder/suite-cache" \
  -DSUITE_FONTS_CONF="$folder/suite.conf" -P "$here/fonts_conf.cmake" || exit 1

status=0
for run in first second; do
  if ! said=$(FONTCONFIG_FILE=$folder/suite.conf "$here/fonts.sh" "$folder/suite-cache" 2>&1); then
    echo "FAIL: the $run run failed: $said"
    status=1
  fi
done
compgen -G "$folder/suite-cache/*.cache-*" >/dev/null || { echo "FAIL: no cache in the suite's folder"; status=1; }
((status == 0)) && echo "the suite's fonts are cached beside a system cache out of date"
exit $status
