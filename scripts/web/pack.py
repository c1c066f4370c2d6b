#!/usr/bin/python3
"""Lays out the browser version for hosting: every file the page loads is named by its
content (index.<hash>.wasm), so a server may let browsers keep it for good; index.html, the
service worker and the web-app manifest keep their names and carry this build's file list.
A .gz (zopfli when there is one, else gzip -9) and a .br (brotli) lie beside every file they
make smaller: browsers take brotli over https and from this machine, gzip everywhere.

usage: pack.py --out DIR --shell DIR --program DIR --icons DIR --late DIR
               --ui-font FILE --common-font FILE --full-font FILE
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys

THEME = "#7FD3FF"


def hashed(src, out, name=None):
    """Copies src into out as stem.<hash>.ext; returns the new name."""
    with open(src, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:10]
    stem, ext = os.path.splitext(name or os.path.basename(src))
    target = f"{stem}.{digest}{ext}"
    shutil.copyfile(src, os.path.join(out, target))
    return target


def wav_seconds(path):
    """Seconds of sound in a WAV file, as the game reckons them: the data chunk's size over
    the format's bytes per second, rounded to a 32-bit float."""
    with open(path, "rb") as f:
        riff = f.read(12)
        if riff[:4] != b"RIFF" or riff[8:12] != b"WAVE":
            sys.exit(f"pack: {path} is not a WAV file")
        byte_rate = 0
        while len(head := f.read(8)) == 8:
            size = struct.unpack("<I", head[4:])[0]
            if head[:4] == b"fmt ":
                byte_rate = struct.unpack("<I", f.read(16)[8:12])[0]
                f.seek(size - 16 + (size & 1), 1)
            elif head[:4] == b"data" and byte_rate:
                return struct.unpack("<f", struct.pack("<f", size / byte_rate))[0]
            else:
                f.seek(size + (size & 1), 1)
    sys.exit(f"pack: {path} has no sound")


def late_clips(late, out):
    """The clips of the assets' tree under `late`: the short sounds first (each with its
    length, for what lives as long as the sound before it lands), then the music."""
    clips = []
    for folder, _, names in sorted(os.walk(late)):
        for name in sorted(names):
            src = os.path.join(folder, name)
            stem, ext = os.path.splitext(os.path.relpath(src, late))
            clip = {"path": stem.replace(os.sep, "/"), "ext": ext, "file": hashed(src, out)}
            if ext == ".wav":
                clip["length"] = f"{wav_seconds(src):.9g}"
            clips.append(clip)
    return sorted(clips, key=lambda c: (c["ext"] != ".wav", c["path"]))


def compress(path, best):
    gz = path + ".gz"
    if best and shutil.which("zopfli"):
        subprocess.run(["zopfli", "--i10", path], check=True)
    else:
        with open(gz, "wb") as f:
            subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=f, check=True)
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-q", "11" if best else "9", "-f", "-o", path + ".br", path], check=True)
    # Music and pictures are compressed already: a copy of the same size only costs a lookup.
    for packed in (gz, path + ".br"):
        if os.path.exists(packed) and os.path.getsize(packed) > os.path.getsize(path) * 0.95:
            os.remove(packed)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("out", "shell", "program", "icons", "late", "ui-font", "common-font",
                 "full-font"):
        ap.add_argument("--" + name, required=True)
    a = ap.parse_args()
    out = a.out
    os.makedirs(out, exist_ok=True)

    files = {kind: hashed(os.path.join(a.program, "index." + kind), out)
             for kind in ("js", "wasm", "data")}
    shell = {name: hashed(os.path.join(a.shell, name), out)
             for name in ("loader.js", "page.js", "page.css")}
    icons = {size: hashed(os.path.join(a.icons, f"icon-{size}.png"), out) for size in (192, 512)}
    build = {
        "files": files,
        # The files' own sizes, for the loading bar (a gzip transfer reports less).
        "sizes": {name: os.path.getsize(os.path.join(out, name)) for name in files.values()},
        "uiFont": hashed(a.ui_font, out, "font-ui.ttf"),
        "commonFont": hashed(a.common_font, out, "font-common.ttf"),
        "fullFont": hashed(a.full_font, out, "font-full" + os.path.splitext(a.full_font)[1]),
        "lateClips": late_clips(a.late, out),
        "icon": icons[192],
    }
    first = sorted(list(files.values()) + list(shell.values()) + list(icons.values()))
    build["version"] = hashlib.sha256(" ".join(first).encode()).hexdigest()[:10]

    manifest = {
        "name": "陀螺大作战 TuoLuo",
        "short_name": "陀螺大作战",
        "lang": "zh-CN",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [
            {"src": icons[192], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": icons[512], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": icons[512], "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)

    with open(os.path.join(a.shell, "index.html"), encoding="utf-8") as f:
        page = f.read()
    replacements = {
        # The program, its runtime and its data are asked for while the page is parsed, not
        # once its scripts have run (and checked WebGL, which takes a while on some phones).
        'href="page.css">': f'href="{shell["page.css"]}">' + "".join(
            f'\n<link rel="preload" href="{files[kind]}" as="fetch" crossorigin>'
            for kind in ("wasm", "data", "js")),
        'src="loader.js"': f'src="{shell["loader.js"]}"',
        'src="page.js"': f'src="{shell["page.js"]}"',
        '<script id="build" type="application/json">{}</script>':
            '<script id="build" type="application/json">' +
            json.dumps(build, separators=(",", ":")).replace("</", "<\\/") + "</script>",
    }
    for old, new in replacements.items():
        if old not in page:
            sys.exit(f"pack: index.html lacks {old}")
        page = page.replace(old, new)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    with open(os.path.join(a.shell, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    marker = "/*BUILD*/ { version: 'dev', precache: [] }"
    if marker not in worker:
        sys.exit("pack: sw.js lacks its build marker")
    precache = ["./", "manifest.webmanifest"] + first
    worker = worker.replace(marker, json.dumps({"version": build["version"], "precache": precache}))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    # zopfli's few per cent more for what the first frame waits for; it is slow on the rest.
    for name in sorted(os.listdir(out)):
        compress(os.path.join(out, name), name in first or not name.startswith("font-"))
    print(f"pack: version {build['version']}, {len(os.listdir(out))} files in {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
