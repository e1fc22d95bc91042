#!/usr/bin/env python3
"""Prints why each skipped test of a CTest run was skipped.

usage: skip_reasons.py BUILD_DIR CTEST_OUTPUT

CTEST_OUTPUT is what ctest printed (its "The following tests did not run" list names the skipped
tests); the reasons come from BUILD_DIR/Testing/Temporary/LastTest.log, which holds every test's
output: the message of a GoogleTest skip (the line after "Skipped"), else the test's last line of
output (a script's own explanation before it exits with the skip code).
"""
import re
import sys


def skipped_names(ctest_output):
    names = []
    for line in ctest_output.splitlines():
        m = re.match(r"\s*\d+ - (.+?) \((Skipped|Not Run|Disabled)\)\s*$", line)
        if m:
            names.append(m.group(1))
    return names


def reasons(last_test_log):
    found = {}
    name = None
    output = []
    in_output = False
    for line in last_test_log.splitlines():
        m = re.match(r"^\d+/\d+ Testing: (.+)$", line)
        if m:
            name, output, in_output = m.group(1), [], False
            continue
        if name is None:
            continue
        if line.startswith("-" * 20) and not in_output and line.strip("-") == "":
            in_output = True
            continue
        if line == "<end of output>":
            in_output = False
            reason = ""
            for i, text in enumerate(output):
                if text.endswith(": Skipped") and i + 1 < len(output):
                    reason = output[i + 1].strip()
                    break
            if not reason:
                lines = [t.strip() for t in output if t.strip()]
                reason = lines[-1] if lines else "(it gave no reason)"
            found[name] = reason
            name = None
            continue
        if in_output:
            output.append(line)
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build, ctest_output = sys.argv[1], sys.argv[2]
    with open(ctest_output, encoding="utf-8", errors="replace") as f:
        names = skipped_names(f.read())
    if not names:
        return 0
    try:
        with open(f"{build}/Testing/Temporary/LastTest.log", encoding="utf-8", errors="replace") as f:
            why = reasons(f.read())
    except OSError:
        why = {}
    for n in names:
        print(f"skipped: {n}: {why.get(n, '(no output kept)')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
