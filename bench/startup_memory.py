#!/usr/bin/env python3
"""Start-up time and memory of the game program beside a bare SDL2 + OpenGL window, taken in
one run so the figures share the machine's state.

  start-up: wall time from exec to exit of `tuoluo --frames 3` (the third frame is the first
            with the home screen and all its assets; see docs/performance.md), headless,
            windowed from a fresh data folder (the game's programs are compiled, Mesa's own
            shader cache is warm), windowed again on one kept folder (a player's every start
            after the first: programs from the game's cache), windowed from a fresh folder and
            an empty Mesa cache (a player's very first start), and of `bare_window` (open the
            same window, clear, swap once);
  memory:   peak RSS after N autoplay matches, and RSS at match 10 and at match N, headless
            from the first level (matches grow from 2 to 20 enemies) and from a level where
            every match has 20 enemies, and (with --windowed-matches) windowed from the first
            level (a window plays at the game's pace); the bare window's peak RSS.

  budget:   the figures the phone budget is written in, side by side: windowed start over
            the bare window's, windowed peak RSS at the home screen over the bare window's,
            RSS growth from match 10 to the last of the windowed autoplay, the drawn battle
            frame (battle_bench's BM_BattleFrameDrawn, CPU time) and the shipped sound.

Windowed parts need a display (run under xvfb-run). Prints one JSON object.

  bench/startup_memory.py --bin build/perf-rel [--runs 15] [--matches 100]
                          [--windowed-matches 0] [--no-frame] [--before OTHER_BUILD]

With --windowed-matches N (N >= 20) RSS is read after every match, and the budget gives the
growth from match 10 to N, the least-squares slope over those matches and their range. With
--before, a second build's windowed start and drawn frame are taken in the same interleaved
runs, so a before/after shares the machine's load.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time


def timed(cmd, env):
    """Wall seconds and peak RSS (KiB) of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s exited with %d" % (cmd, os.waitstatus_to_exitcode(status)))
    return wall, usage.ru_maxrss


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def startup(tuoluo, bare, runs, windowed, env, before=None):
    out = {}
    modes = [("headless", lambda d: [tuoluo, "--headless", "--frames", "3", "--data-dir", d])]
    kept = tempfile.mkdtemp(prefix="tuoluo-start-kept-")
    if windowed:
        modes.append(("windowed", lambda d: [tuoluo, "--frames", "3", "--data-dir", d]))
        # A player's every start after the first: the data folder holds the shader cache.
        subprocess.run([tuoluo, "--frames", "3", "--data-dir", kept], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        modes.append(("windowed_again", lambda d: [tuoluo, "--frames", "3", "--data-dir", kept]))
        # The very first start on a machine: nothing cached by the game or by Mesa.
        modes.append(("windowed_first_ever", lambda d: [tuoluo, "--frames", "3", "--data-dir", d]))
        modes.append(("bare_window", lambda d: [bare, "1"]))
        if before:
            modes.append(("windowed_before", lambda d: [before, "--frames", "3", "--data-dir", d]))
            kept_before = tempfile.mkdtemp(prefix="tuoluo-start-kept-before-")
            subprocess.run([before, "--frames", "3", "--data-dir", kept_before], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            modes.append(("windowed_again_before",
                          lambda d: [before, "--frames", "3", "--data-dir", kept_before]))
    samples = {name: [] for name, _ in modes}
    rss = {name: 0 for name, _ in modes}
    # Interleaved, so a change in the machine's load touches every mode alike.
    for _ in range(runs):
        for name, cmd in modes:
            d = tempfile.mkdtemp(prefix="tuoluo-start-")
            run_env = env
            if name == "windowed_first_ever":
                run_env = dict(env, MESA_SHADER_CACHE_DIR=os.path.join(d, "mesa-cache"))
            wall, peak = timed(cmd(d), run_env)
            shutil.rmtree(d)
            samples[name].append(wall)
            rss[name] = max(rss[name], peak)
    shutil.rmtree(kept)
    if before and windowed:
        shutil.rmtree(kept_before)
    for name, values in samples.items():
        out[name] = {"median_s": round(statistics.median(values), 4),
                     "min_s": round(min(values), 4), "max_s": round(max(values), 4),
                     "runs": len(values), "peak_rss_mib": round(rss[name] / 1024, 1)}
    return out


def autoplay_memory(tuoluo, matches, headless, env, level=0):
    d = tempfile.mkdtemp(prefix="tuoluo-mem-")
    cmd = [tuoluo, "--autoplay", str(matches), "--seed", "5", "--data-dir", d]
    if level:
        cmd += ["--prefs-set", "Player_level:int=%d" % level]
    if headless:
        cmd.insert(1, "--headless")
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                            text=True, bufsize=1)
    at = {}
    summary = None
    for line in proc.stdout:
        m = re.match(r"match (\d+):", line)
        if m:
            at[int(m.group(1))] = rss_kib(proc.pid)
        if line.startswith("{"):
            summary = json.loads(line)
    _, status, usage = os.wait4(proc.pid, 0)
    shutil.rmtree(d)
    result = {"matches": matches, "start_level": level or 1,
              "peak_rss_mib": round(usage.ru_maxrss / 1024, 1)}
    if 10 in at and matches in at:
        result["rss_at_10_mib"] = round(at[10] / 1024, 1)
        result["rss_at_end_mib"] = round(at[matches] / 1024, 1)
        result["growth_10_to_end_mib"] = round((at[matches] - at[10]) / 1024, 2)
    if matches >= 20 and all(n in at for n in range(10, matches + 1)):
        # Flat means no trend: the least-squares slope over matches 10 to N, and the spread.
        xs = list(range(10, matches + 1))
        ys = [at[n] / 1024 for n in xs]
        mx, my = statistics.mean(xs), statistics.mean(ys)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        result["slope_10_to_end_mib_per_match"] = round(slope, 4)
        result["range_10_to_end_mib"] = [round(min(ys), 1), round(max(ys), 1)]
    if 100 in at and matches > 100:
        result["rss_at_100_mib"] = round(at[100] / 1024, 1)
        result["growth_100_to_end_mib"] = round((at[matches] - at[100]) / 1024, 2)
    if summary:
        result["summary"] = summary
        if summary.get("wall_seconds"):
            result["sim_per_wall"] = round(summary["sim_seconds"] / summary["wall_seconds"], 1)
        result["cpu_seconds"] = round(usage.ru_utime + usage.ru_stime, 3)
        result["sim_per_cpu"] = round(summary["sim_seconds"] / result["cpu_seconds"], 1)
    return result


def shipped_audio_bytes(assets):
    total = 0
    for root, _, files in os.walk(assets):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files
                     if f.endswith((".wav", ".ogg")))
    return total


def drawn_frame_us(bench, before=None, pairs=3):
    """Median CPU time of BM_BattleFrameDrawn; with a second program, both in turn."""
    def once(program):
        out = subprocess.run([program, "--benchmark_filter=BM_BattleFrameDrawn/",
                              "--benchmark_repetitions=5", "--benchmark_format=json"],
                             capture_output=True, text=True, check=True).stdout
        runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
        return runs[0]["cpu_time"] if runs else None
    after, earlier = [], []
    for _ in range(pairs if before else 1):
        after.append(once(bench))
        if before:
            earlier.append(once(before))
    result = {"drawn_frame_us": round(statistics.median(after), 1)}
    if before:
        result["drawn_frame_before_us"] = round(statistics.median(earlier), 1)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True, help="a build dir with apps/tuoluo and bench/")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--matches", type=int, default=100)
    ap.add_argument("--windowed-matches", type=int, default=0)
    ap.add_argument("--steady-matches", type=int, default=200)
    ap.add_argument("--no-frame", action="store_true", help="skip the drawn frame benchmark")
    ap.add_argument("--before", help="another build dir, timed in the same interleaved runs "
                    "(windowed start and home-screen RSS, drawn frame) for a before/after")
    ap.add_argument("--steady-level", type=int, default=54,
                    help="also play from this level, where every match has 20 enemies (0: no)")
    args = ap.parse_args()
    tuoluo = os.path.join(args.bin, "apps/tuoluo/tuoluo")
    bare = os.path.join(args.bin, "bench/bare_window")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    windowed = bool(os.environ.get("DISPLAY"))
    before = os.path.join(args.before, "apps/tuoluo/tuoluo") if args.before else None
    report = {"nproc": os.cpu_count(), "load_before": os.getloadavg(),
              "startup": startup(tuoluo, bare, args.runs, windowed, env, before)}
    if windowed:
        _, peak = timed([bare, "1"], env)
        report["bare_window_peak_rss_mib"] = round(peak / 1024, 1)
    report["headless_autoplay"] = autoplay_memory(tuoluo, args.matches, True, env)
    if args.steady_level:
        report["headless_autoplay_steady"] = autoplay_memory(tuoluo, args.steady_matches, True,
                                                             env, args.steady_level)
    if windowed and args.windowed_matches:
        # A window plays at the game's own pace, so this one starts at the first level, where
        # matches are short.
        report["windowed_autoplay"] = autoplay_memory(tuoluo, args.windowed_matches, False, env)

    budget = {"shipped_audio_mb": round(shipped_audio_bytes(os.path.join(args.bin, "assets")) /
                                        1e6, 3)}
    if windowed:
        st = report["startup"]
        budget["start_over_bare"] = round(st["windowed"]["median_s"] /
                                          st["bare_window"]["median_s"], 2)
        budget["start_again_over_bare"] = round(st["windowed_again"]["median_s"] /
                                                st["bare_window"]["median_s"], 2)
        budget["home_rss_over_bare_mib"] = round(st["windowed"]["peak_rss_mib"] -
                                                 st["bare_window"]["peak_rss_mib"], 1)
        budget["home_rss_again_over_bare_mib"] = round(st["windowed_again"]["peak_rss_mib"] -
                                                       st["bare_window"]["peak_rss_mib"], 1)
        budget["first_ever_start_over_bare"] = round(st["windowed_first_ever"]["median_s"] /
                                                     st["bare_window"]["median_s"], 2)
        budget["first_ever_home_rss_over_bare_mib"] = round(
            st["windowed_first_ever"]["peak_rss_mib"] - st["bare_window"]["peak_rss_mib"], 1)
        if before:
            budget["before_start_over_bare"] = round(st["windowed_before"]["median_s"] /
                                                     st["bare_window"]["median_s"], 2)
            budget["before_home_rss_over_bare_mib"] = round(
                st["windowed_before"]["peak_rss_mib"] - st["bare_window"]["peak_rss_mib"], 1)
            budget["before_start_again_over_bare"] = round(
                st["windowed_again_before"]["median_s"] / st["bare_window"]["median_s"], 2)
            budget["before_home_rss_again_over_bare_mib"] = round(
                st["windowed_again_before"]["peak_rss_mib"] - st["bare_window"]["peak_rss_mib"], 1)
    played = report.get("windowed_autoplay", {})
    for key in ("growth_10_to_end_mib", "slope_10_to_end_mib_per_match", "range_10_to_end_mib"):
        if key in played:
            budget["windowed_" + key] = played[key]
    if not args.no_frame:
        budget.update(drawn_frame_us(os.path.join(args.bin, "bench/battle_bench"),
                                     os.path.join(args.before, "bench/battle_bench")
                                     if args.before else None))
    report["load_after"] = os.getloadavg()
    report["budget"] = budget
    print(json.dumps(report, indent=1))


if __name__ == "__main__":
    main()
