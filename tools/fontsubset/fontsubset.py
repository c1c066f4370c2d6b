#!/usr/bin/python3
"""Cuts the UI font down to the characters the shipped game can show.

Every character outside ASCII found in the given files (the UI package, the data tables, the
game's sources) is kept, with printable ASCII and common full-width punctuation. A name the
player types may need more: --common adds the 3,755 common characters (GB2312's first level,
those of nearly every name), and the page fetches the whole font for anything rarer.
--ids PREFIX keeps, besides ASCII and the punctuation, only the characters of the string
tables' texts whose id starts with PREFIX (what one screen shows, in every language);
--without FONT leaves out what FONT already has (the rest after a first part).

usage: fontsubset.py FONT OUT [--font-number N] [--common] [--ids PREFIX] [--without FONT]
                     PATH...   (files or folders)
"""
import argparse
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".json", ".txt", ".cpp", ".h", ".md"}
EXTRA = "，。！？：；、“”‘’（）《》【】…—·～￥０１２３４５６７８９"


def characters(paths):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(EXTRA)
    for f in text_files(paths):
        if os.path.splitext(f)[1] not in TEXT_SUFFIXES:
            continue
        with open(f, encoding="utf-8", errors="ignore") as fh:
            chars.update(c for c in fh.read() if ord(c) > 0x7F)
    return chars


def text_files(paths):
    for path in paths:
        files = [path]
        if os.path.isdir(path):
            files = [os.path.join(d, f) for d, _, names in os.walk(path) for f in names]
        yield from files


def characters_of_ids(paths, prefix):
    """ASCII, the punctuation and the texts of string tables (JSON objects of id: text)
    whose id starts with prefix."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(EXTRA)
    for f in text_files(paths):
        if os.path.splitext(f)[1] != ".json":
            continue
        with open(f, encoding="utf-8") as fh:
            table = json.load(fh)
        if isinstance(table, dict):
            for key, text in table.items():
                if key.startswith(prefix) and isinstance(text, str):
                    chars.update(text)
    return chars


def common_characters():
    """GB2312 level 1: rows 0xB0-0xD7, by frequency of use."""
    chars = set()
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass  # the row's unused cells
    return chars


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("font")
    ap.add_argument("out")
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--font-number", type=int, default=0)
    ap.add_argument("--common", action="store_true", help="add the common Chinese characters")
    ap.add_argument("--ids", help="only the texts of the string ids starting with this")
    ap.add_argument("--without", help="leave out the characters this font has")
    args = ap.parse_args()

    chars = characters_of_ids(args.paths, args.ids) if args.ids else characters(args.paths)
    if args.common:
        chars |= common_characters()
    if args.without:
        chars -= set(chr(c) for c in TTFont(args.without).getBestCmap())
        if not chars:
            sys.exit(f"fontsubset: {args.without} has every character already")
    if args.font.lower().endswith(".ttc"):
        font = TTCollection(args.font).fonts[args.font_number]
    else:
        font = TTFont(args.font)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.save(args.out)
    kept = sum(1 for c in chars if ord(c) in font.getBestCmap())
    print(f"fontsubset: {kept} of {len(chars)} characters kept, "
          f"{os.path.getsize(args.out)} bytes -> {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()
