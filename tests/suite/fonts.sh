#!/bin/sh
# suite.fonts: makes the cache of the fonts FONTCONFIG_FILE names in CACHE_FOLDER once, from
# scratch, and brings it up to date on every later run.
#
#   fonts.sh CACHE_FOLDER
set -e
[ -d "$1" ] || fc-cache -f
fc-cache
