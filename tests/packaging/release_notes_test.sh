#!/usr/bin/env bash
# The package's release notes are NEWS.md's items for its version, each whole (whatever it
# holds, a ";" included): one changelog entry (wrapped at 80 columns) and one AppStream <li>
# per item, in order.
#
#   release_notes_test.sh RELEASE_DIR NEWS_FILE VERSION
set -euo pipefail
release=$1
news=$2
version=$3
package=$(ls "$release"/hueplate_*_amd64.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
wanted=$(awk -v v="## $version" '/^## /{on = ($0 == v); next} on && /^- /{print substr($0, 3)}' "$news")
[[ -n "$wanted" ]] || { echo "FAIL: NEWS.md has no items for $version"; exit 1; }
# An entry goes on in lines indented under its first word.
changelog=$(zcat "$unpacked"/usr/share/doc/hueplate/changelog.gz |
  awk '/^  \* /{if (item != "") print item; item = substr($0, 5); next}
       /^    [^ ]/{item = item " " substr($0, 5); next}
       {if (item != "") print item; item = ""}
       END {if (item != "") print item}')
metainfo=$(sed -n '/<release /,/<\/release>/s|^ *<li>\(.*\)</li>$|\1|p' \
  "$unpacked"/usr/share/metainfo/*.metainfo.xml |
  sed 's/&lt;/</g; s/&amp;/\&/g')
status=0
for kind in changelog metainfo; do
  if [[ "${!kind}" != "$wanted" ]]; then
    echo "FAIL: the $kind's notes are not NEWS.md's items:"
    diff <(echo "$wanted") <(echo "${!kind}") || true
    status=1
  fi
done
[[ $status -ne 0 ]] || echo "release notes: $(wc -l <<<"$wanted") items, each whole"
exit $status
