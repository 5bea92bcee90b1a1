"""The translation units scripts/lint hands to clang-tidy.

    lint_units.py COMPILE_COMMANDS PATH_REGEX WORK_DIR

Writes WORK_DIR/each/compile_commands.json: every file matching PATH_REGEX once (as the first
target that compiles it). And in WORK_DIR/together, one unit per set of files that are compiled
with the same flags and linted with the same configuration: a source that includes each of
them, the configuration as clang-tidy resolves it for them (unitN.cpp, unitN.yaml), and the
compile database of the units. Prints the units' sources, one a line.

    lint_units.py --files-of UNIT...

Prints an expression that matches exactly the files these units include.
"""

import json
import re
import shlex
import subprocess
import sys


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def flags(entry):
    """The compiler's arguments less the file compiled and the object written."""
    kept, skip = [], False
    for argument in arguments(entry):
        if skip:
            skip = False
        elif argument in ("-o", "-c"):
            skip = True
        elif argument != entry["file"]:
            kept.append(argument)
    return kept


def configuration(file):
    """The configuration clang-tidy applies to a file: its nearest .clang-tidy and the ones
    that one inherits from."""
    return subprocess.run(["clang-tidy", "--dump-config", file, "--"], check=True,
                          capture_output=True, text=True).stdout


def files_of(units):
    files = [line.split('"')[1] for unit in units for line in open(unit)]
    print("^(" + "|".join(map(re.escape, files)) + ")$")


def main():
    if sys.argv[1] == "--files-of":
        files_of(sys.argv[2:])
        return
    source, pattern, work = sys.argv[1:]
    seen, each = set(), []
    for entry in json.load(open(source)):
        if re.search(pattern, entry["file"]) and entry["file"] not in seen:
            seen.add(entry["file"])
            each.append(entry)
    json.dump(each, open(f"{work}/each/compile_commands.json", "w"))

    groups = {}
    for entry in each:
        key = (entry["directory"], tuple(flags(entry)), configuration(entry["file"]))
        groups.setdefault(key, []).append(entry["file"])
    together = []
    for number, ((directory, unit_flags, config), files) in enumerate(groups.items()):
        unit = f"{work}/together/unit{number}.cpp"
        with open(unit, "w") as out:
            for file in files:
                out.write(f'#include "{file}"  // NOLINT(bugprone-suspicious-include)\n')
        with open(f"{work}/together/unit{number}.yaml", "w") as out:
            out.write(config)
        together.append({"directory": directory, "file": unit,
                         "arguments": list(unit_flags) + ["-c", unit]})
        print(unit)
    json.dump(together, open(f"{work}/together/compile_commands.json", "w"))


main()
