#!/usr/bin/env python3
"""Fails when the game's own code throws, catches, or calls what throws or aborts on bad text.

    tests/checks/no_exceptions.py SOURCE_DIR

The browser's program is built without exceptions: there a throw is an abort, so a fault in
outside input (a file, a URL parameter, a save) must be checked as a value. Comments and
string literals are left out of the scan. The checker first runs on its own table of cases,
so a scanner that stopped seeing a throw fails as well.
"""

import os
import re
import sys

FOLDERS = ("engine", "uikit", "adsdk", "game", "apps")

# What may not appear in code, and why.
RULES = [
    (re.compile(r"\b(throw|try|catch)\b"), "exceptions are off in the browser's program"),
    (re.compile(r"\bstd::sto(i|l|ul|ll|ull|f|d|ld)\s*\("),
     "throws on bad text: read numbers with std::from_chars"),
    (re.compile(r"\b(json|ordered_json)::parse\s*\("),
     "aborts on bad text unless told not to: parse with eng::ParseJson"),
]


def code_only(text):
    """The text with comments and string and character literals blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            j = n if end < 0 else end + len(delim) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def faults(text):
    """(line, why) for every rule broken in a C++ text."""
    found = []
    for number, line in enumerate(code_only(text).split("\n"), 1):
        for rule, why in RULES:
            if rule.search(line):
                found.append((number, why))
    return found


# (C++ text, how many faults it holds)
CASES = [
    ("void f() { throw 1; }", 1),
    ("try {\n  g();\n} catch (const E& e) {}", 2),
    ("int v = std::stoi(s);", 1),
    ("float v = std::stof (s);", 1),
    ("// try this, and throw it away\nint x;", 0),
    ("/* catch\n throw */ int y;", 0),
    ('Log("do not throw; try again");', 0),
    ('auto s = R"(try { throw })";', 0),
    ("char q = '\"'; bool retry = tryLock(); int entry;", 0),
    ("bool ok = std::from_chars(a, b, v).ec == std::errc();", 0),
    ("json j = nlohmann::json::parse(text);", 1),
    ("auto j = eng::ParseJson(text).value; // not json::parse(text)", 0),
]


def main():
    bad = [(text, want, len(faults(text))) for text, want in CASES if len(faults(text)) != want]
    for text, want, got in bad:
        print("checker: %r holds %d faults, found %d" % (text, want, got))
    if bad:
        return 1
    source = os.path.abspath(sys.argv[1])
    problems = 0
    scanned = 0
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".hpp", ".cc")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                scanned += 1
                for line, why in faults(text):
                    print("%s:%d: %s" % (os.path.relpath(path, source), line, why))
                    problems += 1
    if scanned < 100:
        print("scanned only %d files under %s: wrong folder?" % (scanned, source))
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
