#!/usr/bin/env python3
"""Fails when a committed prefab differs from what tools/prefabgen writes.

    tests/checks/prefabs_generated.py SOURCE_DIR WORK_DIR

The generator runs into WORK_DIR (emptied first) with the committed top table beside it, as
it reads its colours from there; every file it writes must equal the one under assets/.
A hand edit of a generated prefab is lost the next time someone runs the generator.
"""

import filecmp
import os
import shutil
import subprocess
import sys


def main():
    source, work = (os.path.abspath(a) for a in sys.argv[1:3])
    assets = os.path.join(source, "assets")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "DataConfigs"))
    table = os.path.join("DataConfigs", "TuoLuoBase.json")
    shutil.copy(os.path.join(assets, table), os.path.join(work, table))
    subprocess.run([sys.executable, os.path.join(source, "tools", "prefabgen", "prefabgen.py"),
                    work], check=True)
    generated = []
    for folder, _, files in os.walk(work):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), work)
            if rel != table:
                generated.append(rel)
    if not generated:
        print("prefabgen wrote nothing into %s" % work)
        return 1
    stale = [rel for rel in sorted(generated)
             if not os.path.isfile(os.path.join(assets, rel))
             or not filecmp.cmp(os.path.join(work, rel), os.path.join(assets, rel), shallow=False)]
    for rel in stale:
        print("assets/%s differs from tools/prefabgen/prefabgen.py's output (%s); run "
              "tools/prefabgen/prefabgen.py, or change the generator, not the file" %
              (rel, os.path.join(work, rel)))
    if stale:
        return 1
    print("prefabs: %d generated files match the committed ones" % len(generated))
    return 0


if __name__ == "__main__":
    sys.exit(main())
