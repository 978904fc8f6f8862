#!/usr/bin/env python3
"""Screen texts with accents reach the screen converted to code page 850.

The screen routines take CP850 text; a UTF-8 literal handed to them shows as
mojibake ("C├│digo"). Every literal with a non-ASCII character passed to one
of them must carry the `_cp850` suffix or go through Utf8ToCp850.
"""
import os
import re
import sys

# Routines whose text argument is CP850.
CP850_ROUTINES = ["Say", "F_WHEN", "F_WEADIC", "F_ABRECUAD", "F_CENTRA", "AskOption",
                  "F_NADA", "ShowFailure", "Put", "F_ALFAMIN"]
CALL = re.compile(r"\b(%s)\s*\(" % "|".join(CP850_ROUTINES))
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"(_cp850)?')


def call_text(source, start):
    """The text of the call opening at `start` up to its closing parenthesis."""
    depth, i, in_str = 0, start, False
    while i < len(source):
        c = source[i]
        if in_str:
            if c == "\\":
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return source[start:i + 1]
        i += 1
    return source[start:]


def faults_in(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    faults = []
    for call in CALL.finditer(source):
        text = call_text(source, call.end() - 1)
        for lit in LITERAL.finditer(text):
            if lit.group(2) or all(ord(ch) < 128 for ch in lit.group(1)):
                continue
            before = text[:lit.start()]
            if re.search(r"Utf8ToCp850\s*\($", before.rstrip()):
                continue
            line = source.count("\n", 0, call.start()) + 1
            faults.append('%s:%d: %s("%s") is not converted' % (path, line, call.group(1),
                                                                 lit.group(1)))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
    faults = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(".cc"):
                faults += faults_in(os.path.join(folder, name))
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
