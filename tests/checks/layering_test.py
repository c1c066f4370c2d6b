#!/usr/bin/env python3
"""The layering scan finds a crossing include in a small tree of its own, however it is spelled,
and lets the same include through where the table allows it."""

import os
import subprocess
import sys
import tempfile

SCAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layering.py")


def scan(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCAN, root], capture_output=True, text=True)
        return run.returncode, run.stdout


CAMERA = {"engine/render/camera.h": "#pragma once\n"}
CASES = [
    # (what, the including file, its text, expected to fail)
    ("quotes across a layer", "engine/core/world.cpp", '#include "engine/render/camera.h"\n', True),
    ("angle brackets across a layer", "engine/core/world.cpp", "#include <engine/render/camera.h>\n",
     True),
    ("angle brackets within the rules", "engine/runtime/engine.cpp",
     "#include <engine/render/camera.h>\n", False),
    ("a system header", "engine/core/world.cpp", "#include <vector>\n", False),
]

failed = 0
for what, path, text, crosses in CASES:
    code, out = scan(dict(CAMERA, **{path: text}))
    if (code != 0) != crosses or (crosses and "may not include" not in out):
        print("layering_test: %s: exit %d\n%s" % (what, code, out))
        failed += 1
print("layering_test: %d of %d cases as expected" % (len(CASES) - failed, len(CASES)))
sys.exit(1 if failed else 0)
