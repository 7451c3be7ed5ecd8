#!/usr/bin/env python3
"""--list-calls --format=csv and --format=json of the real program on the demo site, read
back with Python's csv module, a JSON parser and jq, field by field against the text list
and the logs themselves.

usage: check_call_records.py LOGLENS DEMOSITE
"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

FIELDS = ["kind", "line", "date", "time", "name", "log", "start", "end"]
MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec"

# A caller's name with what breaks naive writers: a comma, quotes, a lone LF and CR inside
# the log line, NUL, an escape sequence and code page 437 letters (0x81 is u umlaut).
TRICKY_NAME = b'Q, "Uo" \x81ber\nL\x00\x1b[31m\rX\xe1'
TRICKY_CALL = (
    b"+ 23:00:00  Serial: CONNECT 2400\r\n"
    b"+ 23:00:01  Sysop " + TRICKY_NAME + b"\r\n"
    b"+ 23:00:05  Hang up the line\r\n"
)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(program, env, *args):
    result = subprocess.run([program, "--list-calls", *args], env=env, capture_output=True)
    if result.returncode != 0:
        fail(f"--list-calls {' '.join(args)} ended with {result.returncode}: {result.stderr!r}")
    return result.stdout


def iso_date(text):
    """The date text "21 Dec 26" as 2026-12-21 (81-99 are 19xx)."""
    day, month, yy = text.split()
    year = int(yy) + (1900 if int(yy) > 80 else 2000)
    return f"{year:04d}-{MONTHS.index(month) // 3 + 1:02d}-{int(day):02d}"


def main():
    program, demosite = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        site = os.path.join(tmp, "site")
        made = subprocess.run([demosite, site, program], capture_output=True, text=True)
        if made.returncode != 0:
            fail(f"demosite: {made.stderr}")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp}
        for line in made.stdout.splitlines():
            name, _, value = line.partition("=")
            env[name] = value
        with open(os.path.join(site, "log", "MCM3.LOG"), "ab") as log:
            log.write(TRICKY_CALL)
        loglens = os.path.join(site, "bin", "loglens")

        text_lines = run(loglens, env).decode("utf-8").splitlines()
        csv_bytes = run(loglens, env, "--format=csv")
        json_bytes = run(loglens, env, "--format", "json")

        rows = list(csv.reader(io.StringIO(csv_bytes.decode("utf-8"), newline="")))
        if rows[0] != FIELDS:
            fail(f"csv header {rows[0]}")
        csv_calls = [dict(zip(FIELDS, row)) for row in rows[1:]]
        json_calls = json.loads(json_bytes.decode("utf-8"))
        if any(byte < 0x20 and byte not in b"\n" for byte in json_bytes):
            fail("the json holds a raw control byte")
        if len(csv_calls) != len(text_lines) or len(json_calls) != len(text_lines):
            fail(f"{len(text_lines)} list lines, {len(csv_calls)} csv rows, "
                 f"{len(json_calls)} json objects")

        tricky = TRICKY_NAME.decode("cp437")
        found_tricky = False
        for text, row, obj in zip(text_lines, csv_calls, json_calls):
            kind, line, date, time, name = text.split("\u2502", 4)
            expected = {"kind": kind.strip(), "line": int(line), "date": iso_date(date),
                        "time": time}
            for key, value in expected.items():
                if obj[key] != value or row[key] != str(value):
                    fail(f"{key}: list {value!r}, csv {row[key]!r}, json {obj[key]!r}")
            if row["name"] != obj["name"]:
                fail(f"name: csv {row['name']!r}, json {obj['name']!r}")
            if obj["name"] == tricky:
                found_tricky = True
            elif obj["name"] != name:  # the list shows controls as glyphs; plain names agree
                fail(f"name: list {name!r}, json {obj['name']!r}")
            for key in ("log", "start", "end"):
                if row[key] != str(obj[key]):
                    fail(f"{key}: csv {row[key]!r}, json {obj[key]!r}")
            with open(obj["log"], "rb") as log:
                call = log.read()[obj["start"]:obj["end"]]
            if not call.endswith(b"\r\n") or time.encode() not in call.split(b"\r\n")[0]:
                fail(f"bytes {obj['start']}..{obj['end']} of {obj['log']} are not the call "
                     f"at {time}: {call[:60]!r}")
        if not found_tricky:
            fail(f"no call named {tricky!r}: {[c['name'] for c in json_calls]}")

        jq = shutil.which("jq")
        if jq:
            names = subprocess.run([jq, "-j", '.[] | .name, "\\u0001"'], input=json_bytes,
                                   capture_output=True, check=True).stdout
            if names.decode("utf-8").split("\x01")[:-1] != [c["name"] for c in json_calls]:
                fail(f"jq read other names: {names!r}")
        print(f"{len(json_calls)} calls read back from csv and json"
              + (" (and jq)" if jq else ""))


main()
