#!/usr/bin/env bash
# The toolkit holds none of the program's words: no string in the data of any object of the
# given archives (the toolkit's and a backend's) is or holds one of them as a word. The
# program's words come from its design (program_words); text in either encoding the backends
# write (bytes, and the 16-bit units of Qt's and Windows' wide strings) counts.
#
#   knows_no_words.sh PROGRAM_WORDS ARCHIVE...
set -uo pipefail
words=$("$1" | sort -u) || { echo "FAIL: $1 did not say the program's words"; exit 1; }
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=0
for archive in "$@"; do
  rm -rf "${work:?}"/* && (cd "$work" && ar x "$archive") || { echo "FAIL: cannot read $archive"; exit 1; }
  for object in "$work"/*; do
    # The data sections alone: the symbols' names (which may spell "Clip" in "QClipboard") are
    # not words the toolkit says.
    sections=$(objdump -h "$object" | awk '$2 ~ /^\.(rodata|rdata|data)/ {print $2}')
    held=$(for section in $sections; do
      objcopy -O binary -j "$section" "$object" "$work/section" 2>/dev/null || continue
      strings -a -n 4 "$work/section"
      strings -a -n 4 -el "$work/section"
    done | grep -o -w -F -f <(printf '%s\n' "$words") | sort -u)
    if [[ -n $held ]]; then
      while IFS= read -r word; do
        echo "FAIL: $(basename "$archive")($(basename "$object")) holds the program's \"$word\""
      done <<<"$held"
      found=1
    fi
  done
done
rm -f "$work/section"
if ((found)); then
  exit 1
fi
echo "the toolkit holds none of the program's $(wc -l <<<"$words") words"
