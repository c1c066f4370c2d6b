#!/usr/bin/env python3
"""The balance report: reads the bot's match records (one JSON object per line, from
tuoluo --autoplay-json) and writes report.html with PNG plots beside it.

  report.py --runs DIR --out DIR [--seconds S --jobs J --ads POLICY]
"""
import argparse
import glob
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BANDS = [(1, 10), (11, 20), (21, 30), (31, 40), (41, 50), (51, 60)]
SKILLS = [("none", "no skill"), ("zjl", "impact (zjl)"), ("hzl", "recoil (hzl)"), ("tj", "volume (tj)")]
# How enemies leave: (name in the plot, way, who touched them last).
EXITS = [
    ("player's hit into a wall", "wall", "player"),
    ("wall after an enemy collision", "wall", "enemy"),
    ("wall, untouched", "wall", "nobody"),
    ("outside ground, player's hit", "ground", "player"),
    ("outside ground, other", "ground", ("enemy", "nobody")),
    ("pad", "pad", ("player", "enemy", "nobody")),
]


def band_of(level):
    for i, (lo, hi) in enumerate(BANDS):
        if lo <= level <= hi:
            return i
    return len(BANDS) - 1 if level > BANDS[-1][1] else 0


def band_name(i):
    return "%d-%d" % BANDS[i]


def skill_of(m):
    s = m.get("skills", {})
    for key, _ in SKILLS[1:]:
        if s.get(key):
            return key
    return "none"


def read(runs):
    matches = []
    for path in sorted(glob.glob(os.path.join(runs, "*.jsonl"))):
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line:
                    matches.append(json.loads(line))
    return matches


def win_rate(ms):
    return 100.0 * sum(m["result"] == "win" for m in ms) / len(ms) if ms else float("nan")


def plot_win_rate(matches, out):
    fig, (a, b) = plt.subplots(1, 2, figsize=(13, 5))
    grid = []
    for top in range(1, 11):
        row = []
        for bi in range(len(BANDS)):
            row.append(win_rate([m for m in matches if m["top"] == top and band_of(m["level"]) == bi]))
        grid.append(row)
    im = a.imshow(grid, cmap="RdYlGn", vmin=0, vmax=100, aspect="auto", origin="lower")
    for y, row in enumerate(grid):
        for x, v in enumerate(row):
            if v == v:
                a.text(x, y, "%.0f" % v, ha="center", va="center", fontsize=8)
    a.set_xticks(range(len(BANDS)), [band_name(i) for i in range(len(BANDS))])
    a.set_yticks(range(10), ["top %d" % t for t in range(1, 11)])
    a.set_xlabel("level at the start of the match")
    a.set_title("win rate (%) by level and top")
    fig.colorbar(im, ax=a, fraction=0.04)
    x = range(len(BANDS))
    for key, label in SKILLS:
        ys = [win_rate([m for m in matches if skill_of(m) == key and band_of(m["level"]) == bi]) for bi in x]
        b.plot(list(x), ys, marker="o", label=label)
    b.plot(list(x), [win_rate([m for m in matches if band_of(m["level"]) == bi]) for bi in x], "k--", label="all")
    b.set_xticks(list(x), [band_name(i) for i in x])
    b.set_ylim(0, 100)
    b.set_xlabel("level at the start of the match")
    b.set_ylabel("win rate (%)")
    b.set_title("win rate by level and skill")
    b.grid(alpha=0.3)
    b.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "win_rate.png"), dpi=90)
    plt.close(fig)


def plot_length(matches, out):
    fig, (a, b) = plt.subplots(1, 2, figsize=(13, 4.5))
    wins = [m["battle_seconds"] for m in matches if m["result"] == "win"]
    losses = [m["battle_seconds"] for m in matches if m["result"] != "win"]
    top = max(wins + losses + [1])
    bins = [top * i / 40 for i in range(41)]
    a.hist([wins, losses], bins=bins, stacked=True, label=["wins", "defeats"], color=["#3a9d5d", "#d9534f"])
    a.set_xlabel("battle time of a match (game seconds)")
    a.set_ylabel("matches")
    a.set_title("match length")
    a.legend()
    data = [[m["battle_seconds"] for m in matches if band_of(m["level"]) == bi] for bi in range(len(BANDS))]
    b.boxplot(data, labels=[band_name(i) for i in range(len(BANDS))], showfliers=False)
    b.set_xlabel("level at the start of the match")
    b.set_ylabel("battle seconds")
    b.set_title("match length by level")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "match_length.png"), dpi=90)
    plt.close(fig)


def plot_kills_gold(matches, out):
    fig, (a, b) = plt.subplots(1, 2, figsize=(13, 4.5))
    x = list(range(len(BANDS)))
    labels = [band_name(i) for i in x]
    kills = [[m["kills"] for m in matches if band_of(m["level"]) == bi] for bi in x]
    enemies = [sum(m["enemies"] for m in matches if band_of(m["level"]) == bi) /
               max(1, sum(1 for m in matches if band_of(m["level"]) == bi)) for bi in x]
    a.boxplot(kills, labels=labels, showfliers=False)
    a.plot([i + 1 for i in x], enemies, "k^--", label="enemies in the match (mean)")
    a.set_xlabel("level at the start of the match")
    a.set_ylabel("kills credited to the player")
    a.set_title("kills per match")
    a.legend()
    gold_win = [[m["gold"] for m in matches if band_of(m["level"]) == bi and m["result"] == "win"] for bi in x]
    b.boxplot([g or [0] for g in gold_win], labels=labels, showfliers=False)
    b.set_xlabel("level at the start of the match")
    b.set_ylabel("gold earned")
    b.set_title("gold per won match (a defeat earns none)")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "kills_gold.png"), dpi=90)
    plt.close(fig)


def exit_counts(ms):
    counts = []
    for _, way, by in EXITS:
        bys = by if isinstance(by, tuple) else (by,)
        counts.append(sum(m["exits"][way][b] for m in ms for b in bys))
    return counts


def plot_exits(matches, out):
    fig, ax = plt.subplots(figsize=(11, 4.8))
    x = list(range(len(BANDS)))
    shares = []
    for bi in x:
        c = exit_counts([m for m in matches if band_of(m["level"]) == bi])
        total = sum(c) or 1
        shares.append([100.0 * v / total for v in c])
    bottom = [0.0] * len(x)
    colours = ["#1f77b4", "#ff7f0e", "#9edae5", "#2ca02c", "#98df8a", "#9467bd"]
    for k, (name, _, _) in enumerate(EXITS):
        ys = [s[k] for s in shares]
        ax.bar(x, ys, bottom=bottom, label=name, color=colours[k])
        bottom = [b + y for b, y in zip(bottom, ys)]
    ax.set_xticks(x, [band_name(i) for i in x])
    ax.set_xlabel("level at the start of the match")
    ax.set_ylabel("share of enemies that left (%)")
    ax.set_title("how enemies leave the arena")
    ax.set_ylim(0, 100)
    ax.legend(loc="center left", bbox_to_anchor=(1.0, 0.5))
    fig.tight_layout()
    fig.savefig(os.path.join(out, "exits.png"), dpi=90)
    plt.close(fig)


def table(rows, head):
    h = "<tr>" + "".join("<th>%s</th>" % html.escape(c) for c in head) + "</tr>"
    body = "".join("<tr>" + "".join("<td>%s</td>" % html.escape(str(c)) for c in r) + "</tr>" for r in rows)
    return "<table>" + h + body + "</table>"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--runs", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--seconds", type=float, default=0)
    p.add_argument("--jobs", type=int, default=0)
    p.add_argument("--ads", default="never")
    args = p.parse_args()
    matches = read(args.runs)
    if not matches:
        print("report: no match records in " + args.runs, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    plot_win_rate(matches, args.out)
    plot_length(matches, args.out)
    plot_kills_gold(matches, args.out)
    plot_exits(matches, args.out)

    n = len(matches)
    asked = sum(m["ads_asked"] for m in matches)
    earned = sum(m["ads_earned"] for m in matches)
    summary = [
        ("matches", n),
        ("win rate", "%.1f %%" % win_rate(matches)),
        ("mean battle seconds", "%.1f" % (sum(m["battle_seconds"] for m in matches) / n)),
        ("mean kills", "%.2f" % (sum(m["kills"] for m in matches) / n)),
        ("revives", sum(m["revives"] for m in matches)),
        ("rewarded videos asked / paid", "%d / %d" % (asked, earned)),
        ("ad policy", args.ads),
        ("wall time", "%.0f s on %d processes at a time" % (args.seconds, args.jobs)),
    ]
    by_top = [("top %d" % t, sum(1 for m in matches if m["top"] == t),
               "%.1f %%" % win_rate([m for m in matches if m["top"] == t])) for t in range(1, 11)]
    exits = exit_counts(matches)
    by_exit = [(name, c, "%.1f %%" % (100.0 * c / max(1, sum(exits)))) for (name, _, _), c in zip(EXITS, exits)]
    page = """<!doctype html><html><head><meta charset="utf-8"><title>TuoLuo balance report</title>
<style>body{font-family:sans-serif;margin:2em;max-width:1300px}table{border-collapse:collapse;margin:1em 0}
td,th{border:1px solid #ccc;padding:.25em .6em;text-align:left}img{max-width:100%%;display:block;margin:1em 0}</style>
</head><body><h1>TuoLuo balance report</h1>
<p>The autoplay bot over levels 1 to 60 in bands of ten, each of the ten tops, with no skill and with each
skill, many seeds; each run starts from a fresh store at a level drawn inside its band.</p>
%s
<h2>Win rate</h2><img src="win_rate.png" alt="win rate by level and top, and by level and skill">
%s
<h2>Match length</h2><img src="match_length.png" alt="match length">
<h2>Kills and gold</h2><img src="kills_gold.png" alt="kills and gold per match">
<h2>How enemies leave the arena</h2><img src="exits.png" alt="how enemies leave the arena">
%s
</body></html>
""" % (table(summary, ["", ""]), table(by_top, ["top", "matches", "win rate"]),
       table(by_exit, ["way out", "enemies", "share"]))
    with open(os.path.join(args.out, "report.html"), "w") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
