#!/usr/bin/env bash
# Warnings are errors where the project builds and warnings where a packager does: a plain
# configure of the sources, of every build type, compiles nothing with -Werror; and a warning
# planted in a file compiled as this build compiles the program's files fails it, naming the
# warning.
#
#   werror_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$build/werror-gate
trap 'rm -rf "$work"' EXIT
rm -rf "$work"
mkdir -p "$work"

for type in Debug Release RelWithDebInfo MinSizeRel ""; do
  plain=$work/plain-${type:-none}
  cmake -S "$source_dir" -B "$plain" -DCMAKE_BUILD_TYPE="$type" -DHUEPLATE_TESTS=OFF \
    -DHUEPLATE_SANITIZERS=OFF -DHUEPLATE_BENCH=OFF >/dev/null
  if grep -q -- '-Werror' "$plain/compile_commands.json"; then
    echo "FAIL: a plain configure (build type '${type}') compiles with -Werror"
    exit 1
  fi
done

planted=$work/planted.cpp
printf 'int Planted() {\n  int unused = 0;\n  return 1;\n}\n' >"$planted"
command=$(python3 - "$build/compile_commands.json" "$planted" <<'PY'
import json, re, shlex, sys
entries, planted = json.load(open(sys.argv[1])), sys.argv[2]
entry = next(e for e in entries if "/toolkit/toolkit.cpp" in e["file"])
words = shlex.split(entry["command"])
at = words.index("-o")
words[at + 1] = planted + ".o"
words = [planted if w == entry["file"] else w for w in words]
print(shlex.join(words))
PY
)
if output=$(cd "$work" && eval "$command" 2>&1); then
  echo "FAIL: this build compiled a planted warning: $command"
  exit 1
fi
grep -q 'Werror=unused-variable' <<<"$output" || { echo "FAIL: warning not named: $output"; exit 1; }
echo "warnings: errors in this build, warnings in a plain one"
