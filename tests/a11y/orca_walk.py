"""Starts Orca, then the program, walks the program's window by keyboard and checks what Orca
says at each step against a table. Run by orca_test.sh inside the session it sets up:

    orca_walk.py PROGRAM

Orca writes each utterance to its debug log as "HH:MM:SS.micro - SPEECH OUTPUT: 'words'". Into
a file it writes late, a buffer at a time; here the log is a terminal, which it writes a line at
a time, and even so a step's words are those logged after the step began, whenever they come.
Exits 0 when every step said what it must; prints what was said where a step fell short.
"""
import datetime
import os
import pty
import re
import subprocess
import sys
import threading
import time

SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(?:\{.*\})?$")
DAY = 24 * 3600

# What each step must make Orca say (words that must be among its utterances, in any order; a
# pattern where Orca's releases word it differently: Orca 48 says "button" and gives a key as
# "C." where earlier ones say "push button" and "Alt+C").
STEPS = [
    ("the window appears", [],
     ["Hueplate dialog", "Colour code 1", "selected radio button", "light steel blue, #B6C3F9"]),
    ("Orca+KP_Enter says the title", ["KP_Insert+KP_Enter"], ["Hueplate"]),
    ("Tab to the next swatch", ["Tab"],
     ["Colour code 2", "not selected radio button", "light steel blue, #B6C3F9"]),
    ("Down moves on and chooses", ["Down"],
     ["Colour code 3", "selected radio button", "yellow green, #71D443"]),
    ("Up moves back and chooses", ["Up"], ["Colour code 2", "selected radio button"]),
    ("Space on a swatch that is not chosen", ["Tab", "space"], ["Colour code 3", "selected"]),
    ("Tab to code 8", ["Tab"] * 5, ["Colour code 8", "Invisible"]),
    ("Tab into the palettes", ["Tab"], ["Mission Briefing Colors", "selected radio button"]),
    ("Down switches the palette", ["Down"], ["Trigger Text Colors", "selected radio button"]),
    ("Tab to the copy button", ["Tab"],
     ["Copy into Clipboard", re.compile(r"(?<!radio )\bbutton\b")]),
    ("Where Am I gives its key", ["KP_Enter"], [re.compile(r"^(Alt\+)?C\b")]),
    ("Alt+C copies, and says so", ["alt+c"], ["Copied colour code 3"]),
    ("Tab round to code 1, in the other palette", ["Tab"],
     ["Colour code 1", "light steel blue, #C7C7ED"]),
]


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now():
    t = datetime.datetime.now().time()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


class OrcaLog:
    """Orca's debug log, read from the terminal Orca writes it to, as it comes."""

    def __init__(self, master):
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace").rstrip("\r") for line in lines)

    def spoken_since(self, start):
        """The utterances logged at or after `start` (seconds of the day), in the log's order."""
        with self._lock:
            lines = list(self._lines)
        said = []
        for line in lines:
            match = SPOKEN.match(line)
            if match:
                at = seconds_of_day(*match.groups()[:3])
                if (at - start) % DAY < 3600:  # after the start, over midnight too
                    said.append(match.group(4))
        return said


def heard(word, utterance):
    return word.search(utterance) is not None if isinstance(word, re.Pattern) else word in utterance


def wait_for(log, start, words, seconds):
    end = time.monotonic() + seconds
    while True:
        said = log.spoken_since(start)
        missing = [w for w in words if not any(heard(w, s) for s in said)]
        if not missing or time.monotonic() > end:
            return missing, said
        time.sleep(0.1)


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                          capture_output=True, timeout=5).stdout


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def start_orca():
    master, slave = pty.openpty()  # OSError where the machine has no terminals to give
    prefs = os.path.join(os.environ["HOME"], "orca")
    said = open(os.path.join(os.environ["HOME"], "orca.out"), "w+", encoding="utf-8")
    orca = subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", os.ttyname(slave)],
                            stdin=subprocess.DEVNULL, stdout=said, stderr=subprocess.STDOUT)
    return orca, OrcaLog(master), said


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    program = sys.argv[1]
    started = now()
    try:
        orca, log, output = start_orca()
    except OSError as error:
        print("skipped: no terminal for Orca's debug log (%s)" % error)
        return 77
    missing, said = wait_for(log, started, ["Screen reader on"], 60)
    if missing:
        stop(orca)
        output.seek(0)
        print("FAIL: Orca did not start (%s); it said %s; on its output: %s"
              % ("still running" if orca.returncode is None else "status %d" % orca.returncode,
                 said, output.read()[-2000:]))
        return 1
    failures = 0
    process = None
    for what, keys, words in STEPS:
        start = now() - 0.001
        if process is None:
            process = subprocess.Popen([program])
        for name in keys:
            key(name)
            time.sleep(0.3)  # one key at a time, as a person types them
        missing, said = wait_for(log, start, words, 20)
        if missing:
            failures += 1
            print("FAIL: %s: Orca did not say %s; it said %s" % (what, missing, said))
        else:
            print("ok: %s: %s" % (what, said))
        if "alt+c" in keys and clipboard() != b"\x03":
            failures += 1
            print("FAIL: %s: the clipboard holds %r, not the code 3" % (what, clipboard()))
    stop(process)
    stop(orca)
    return 1 if failures else 0


sys.exit(main())
