#!/usr/bin/env python3
"""Fails on an #include that crosses the layering rules below.

    tests/checks/layering.py [SOURCE_DIR]

The build already keeps each library target to the include roots it links; this scan also
covers what the build cannot see: the folders inside one target (the engine's core below its
services, the composition root above them) and third-party libraries that sit on a system
include path. Every C++ file under the scanned folders must belong to a layer of the table.
"""

import os
import re
import sys

# The engine's public API: everything under engine/ but the drivers.
ENGINE = ("engine/core engine/assets engine/platform engine/input engine/events engine/prefs "
          "engine/tween engine/physics engine/render engine/audio engine/haptics engine/devui "
          "engine/replay engine/scene engine/runtime")
DRIVERS = "engine/drivers/null engine/drivers/gl engine/drivers/sdl"
UPPER = "uikit adsdk game"

# layer (folder)        may include (our folders)                      .cpp may also   libraries
RULES = [
    ("engine/core",      "engine/core",                                      "",              ""),
    ("engine/assets",    "engine/core engine/assets",                        "engine/runtime", ""),
    ("engine/platform",  "engine/platform engine/input",                     "",              ""),
    ("engine/input",     "engine/core engine/input",                         "",              ""),
    ("engine/events",    "engine/core engine/events",                        "",              ""),
    ("engine/prefs",     "engine/core engine/platform engine/prefs",         "",              "SQLite"),
    ("engine/replay",    "engine/core engine/input engine/replay",           "",              ""),
    ("engine/devui",     "engine/devui",                                     "",              ""),
    ("engine/haptics",   "engine/haptics",                                   "",              ""),
    ("engine/tween",     "engine/core engine/tween",                         "engine/render", "tweeny"),
    ("engine/physics",   "engine/core engine/assets engine/physics",         "engine/runtime", "Bullet"),
    ("engine/render",    "engine/core engine/assets engine/render",
                                                       "engine/devui engine/runtime", ""),
    ("engine/audio",     "engine/core engine/assets engine/audio",           "engine/runtime", ""),
    ("engine/scene",     "engine/core engine/assets engine/scene",           "engine/runtime", ""),
    # The composition root: owns every service and runs the frame.
    ("engine/runtime",   ENGINE,                                             "",              ""),
    ("engine/drivers/null", ENGINE + " engine/drivers/null",                 "",              ""),
    ("engine/drivers/gl",   ENGINE + " engine/drivers/gl",                   "",              "SDL GL stb"),
    ("engine/drivers/sdl",  ENGINE + " " + DRIVERS,                          "",
                                                                   "SDL GL ImGui emscripten"),
    ("uikit",            ENGINE + " uikit",                                  "",              "FreeType"),
    ("adsdk",            ENGINE + " adsdk",                                  "",              ""),
    ("game",             ENGINE + " " + UPPER,                               "",              ""),
    ("apps",             ENGINE + " " + DRIVERS + " " + UPPER + " apps",     "",
                                                                   "SDL GL ImGui emscripten"),
    ("tools/sfxgen",     "tools/sfxgen",                                     "",              ""),
    ("bench",            ENGINE + " " + DRIVERS + " " + UPPER,               "",
                                                                   "SDL GL Bullet benchmark"),
    ("tests/engine",     ENGINE + " engine/drivers/null tests/engine",       "",    "SQLite gtest"),
    ("tests/physics",    ENGINE + " engine/drivers/null tests/physics",      "",    "gtest"),
    ("tests/render",     ENGINE + " engine/drivers/null tests/render",       "",    "gtest"),
    ("tests/uikit",      ENGINE + " engine/drivers/null uikit tests/uikit",  "",    "gtest"),
    ("tests/ads",        ENGINE + " engine/drivers/null " + UPPER + " tests/ads", "", "gtest"),
    ("tests/harness",    ENGINE + " engine/drivers/null " + UPPER + " tests/harness", "", "gtest"),
    ("tests/game",       ENGINE + " engine/drivers/null " + UPPER + " tests/game tests/harness", "",
                                                                          "gtest"),
    ("tests/content",    ENGINE + " engine/drivers/null " + UPPER + " tests/content", "", "gtest"),
    ("tests/fuzz",       ENGINE + " engine/drivers/null " + UPPER + " tests/fuzz", "", "gtest"),
    ("tests/display",    ENGINE + " " + DRIVERS + " " + UPPER + " tests/display tests/render", "",
                                                                          "gtest stb GL"),
    # Records the replay fixtures through the program's own session.
    ("tests/replays",    ENGINE + " " + DRIVERS + " " + UPPER + " apps",     "",    ""),
    ("tests/app",        "",                                                 "",    "SQLite gtest"),
    ("tests/tools",      "tools/sfxgen",                                     "",    "gtest"),
]

# How a third-party library's headers are spelled. Standard and POSIX headers and
# nlohmann/json are open to every layer.
LIBRARIES = {
    "SDL": r"SDL\w*\.h|SDL2/",
    "GL": r"epoxy/|GLES\d*/|GL/|OpenGL/",
    "ImGui": r"imgui\w*\.h|backends/imgui_impl",
    "Bullet": r"bt\w+\.h|Bullet\w*/|LinearMath/",
    "SQLite": r"sqlite3\.h",
    "FreeType": r"ft2build\.h|freetype/|fontconfig/",
    "tweeny": r"tweeny",
    "stb": r"stb_\w+\.h|stb/",
    "emscripten": r"emscripten(\.h|/)",
    "gtest": r"gtest/|gmock/",
    "benchmark": r"benchmark/",
}

SCANNED = ["engine", "uikit", "adsdk", "game", "apps", "tools", "bench", "tests"]
OUR_ROOTS = ["engine", "uikit", "adsdk", "game", "apps", "tools", "tests"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The longest folder of RULES that holds `path` (a path relative to the source root)."""
    best = None
    for rule in RULES:
        folder = rule[0]
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = rule
    return best


def resolve(root, source, spelled):
    """The repository path an include of ours names, or None for a third-party header."""
    here = os.path.dirname(source)
    beside = os.path.normpath(os.path.join(here, spelled))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if spelled.split("/")[0] in OUR_ROOTS:
        return os.path.normpath(spelled)
    # Tests include their shared fixtures from the tests folder ("fuzz/fuzz_targets.h").
    if source.startswith("tests/") and os.path.isfile(os.path.join(root, "tests", spelled)):
        return os.path.normpath(os.path.join("tests", spelled))
    return None


def library_of(spelled):
    for name, pattern in LIBRARIES.items():
        if re.match(r"(%s)" % pattern, spelled):
            return name
    return None


def check_file(root, source):
    rule = layer_of(source)
    if rule is None:
        return ["%s: in no layer; add its folder to the table in tests/checks/layering.py" % source]
    folder, sees, cpp_sees, libs = rule
    allowed = sees.split()
    if source.endswith((".cpp", ".cc")):
        allowed += cpp_sees.split()
    problems = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            spelled = m.group(2)
            if m.group(1) == '"':
                target = resolve(root, source, spelled)
            else:
                # <engine/render/camera.h> names our header as surely as quotes do.
                ours = spelled.split("/")[0] in OUR_ROOTS
                target = os.path.normpath(spelled) if ours and os.path.isfile(
                    os.path.join(root, spelled)) else None
            if target is None and m.group(1) == '"' and "/" not in spelled:
                target = source  # a header beside the file that does not exist yet
            if target is not None:
                target_rule = layer_of(target)
                seen = target_rule[0] if target_rule else target.split("/")[0]
                if seen != folder and seen not in allowed:
                    problems.append("%s:%d: %s may not include %s (%s)" %
                                    (source, number, folder, spelled, seen))
                continue
            library = library_of(spelled)
            if library and library not in libs.split():
                problems.append("%s:%d: %s may not include %s (%s)" %
                                (source, number, folder, spelled, library))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    problems = []
    count = 0
    for top in SCANNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    count += 1
                    problems += check_file(root, os.path.relpath(os.path.join(folder, name), root))
    for p in problems:
        print(p)
    if problems:
        print("%d include(s) across the layering rules" % len(problems))
        return 1
    print("layering: %d files, every include within the rules" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
