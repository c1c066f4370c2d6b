#!/usr/bin/env bash
# Soak and robustness runs of the game program, under Address + UndefinedBehavior sanitizers:
#   1. autoplay: many headless matches with random seeds; no sanitizer report, and the saved
#      settings agree with the bot's summary (level, gold, defeats);
#   2. kills: the game killed with SIGKILL at random moments of autoplay; every restart opens
#      the store, and level, gold and defeat count never go backwards nor move further than
#      the matches the killed run reported;
#   3. fuzz: each libFuzzer program for a bounded time (when clang built them), inputs that
#      crash kept under tests/fuzz/corpus/<Target>/; otherwise the kept inputs are replayed.
#
#   scripts/soak.sh                  1,000 matches, 200 kills, 60 s per fuzzer
#   scripts/soak.sh --quick          5 matches, 10 kills, replay of the kept fuzz inputs
#   options: --tuoluo PATH (skip the build), --replay PATH (fuzz replay program),
#            --fuzz-dir DIR (libFuzzer programs), --work DIR (scratch, default a temp dir)
#   environment: SOAK_MATCHES, SOAK_KILLS, SOAK_FUZZ_SECONDS, SOAK_JOBS, SOAK_SEED
# Ends with "N passed, M failed"; exits non-zero when anything failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

quick=0
tuoluo=""
replay=""
fuzz_dir=""
work=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --quick) quick=1 ;;
        --tuoluo) tuoluo="$2"; shift ;;
        --replay) replay="$2"; shift ;;
        --fuzz-dir) fuzz_dir="$2"; shift ;;
        --work) work="$2"; shift ;;
        *) echo "soak: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

if [[ $quick == 1 ]]; then
    matches="${SOAK_MATCHES:-5}" kills="${SOAK_KILLS:-10}" fuzz_seconds="${SOAK_FUZZ_SECONDS:-0}"
else
    matches="${SOAK_MATCHES:-1000}" kills="${SOAK_KILLS:-200}" fuzz_seconds="${SOAK_FUZZ_SECONDS:-60}"
fi
jobs="${SOAK_JOBS:-$(nproc)}"
RANDOM="${SOAK_SEED:-$$}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# ---- build (the sanitizer build of the asan preset, in this script's own build dir) ----
if [[ -z "$tuoluo" ]]; then
    build="$root/build/perf-asan"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUOLUO_SANITIZE=ON \
        -DTUOLUO_BUILD_BENCH=OFF >/dev/null || exit 1
    cmake --build "$build" -j"$jobs" --target tuoluo test_fuzz_replay >/dev/null || exit 1
    tuoluo="$build/apps/tuoluo/tuoluo"
    replay="${replay:-$build/tests/test_fuzz_replay}"
    if [[ $quick == 0 && -z "$fuzz_dir" ]] && command -v clang++ >/dev/null; then
        fuzz_dir="$root/build/perf-fuzz"
        CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTUOLUO_FUZZ=ON -DTUOLUO_BUILD_BENCH=OFF >/dev/null &&
            cmake --build "$fuzz_dir" -j"$jobs" --target fuzz_PrefabLoader fuzz_ConfigTables \
                fuzz_UiPackage fuzz_Markup fuzz_ReplayFile >/dev/null || fuzz_dir=""
    fi
fi
[[ -x "$tuoluo" ]] || { echo "soak: no game program at $tuoluo" >&2; exit 1; }
if [[ -z "$work" ]]; then
    work="$(mktemp -d /tmp/tuoluo-soak.XXXXXX)"
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

sanitizer_report() {  # file: true when a sanitizer wrote to it
    grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer" "$1"
}

# Reads one key of a --prefs-dump JSON file (0 when absent).
pref() {
    python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1])).get(sys.argv[2], 0)))' "$1" "$2"
}

# ---- 1. autoplay ----
run_autoplay() {  # index matches seed
    local dir="$work/auto$1"
    rm -rf "$dir" && mkdir -p "$dir"
    "$tuoluo" --headless --autoplay "$2" --seed "$3" --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/rc"
    "$tuoluo" --prefs-dump --data-dir "$dir/data" >"$dir/prefs.json" 2>>"$dir/err"
    echo $? >>"$dir/rc"
}
check_autoplay() {  # index matches seed
    local dir="$work/auto$1" what="autoplay run $1 ($2 matches, seed $3)"
    if [[ "$(tr '\n' ' ' <"$dir/rc")" != "0 0 " ]]; then
        fail "$what: exit codes $(tr '\n' ' ' <"$dir/rc")"; tail -5 "$dir/err"; return
    fi
    if sanitizer_report "$dir/err"; then
        fail "$what: sanitizer report"; grep -m1 -A12 -E "Sanitizer|runtime error" "$dir/err"; return
    fi
    local verdict
    verdict=$(python3 - "$dir/out" "$dir/prefs.json" "$2" <<'EOF'
import json, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("{")]
if not lines:
    print("no summary"); sys.exit()
s, p, n = json.loads(lines[-1]), json.load(open(sys.argv[2])), int(sys.argv[3])
problems = []
if s["matches"] != n or s["wins"] + s["defeats"] != n:
    problems.append("summary counts %d matches, %d wins, %d defeats" % (s["matches"], s["wins"], s["defeats"]))
for key, want in (("Player_level", s["level"]), ("Player_Fail_number", s["defeats"]),
                  ("Player_total_gold", s["gold"])):
    if p.get(key, 0) != want:
        problems.append("%s is %s, summary says %s" % (key, p.get(key, 0), want))
print("; ".join(problems) or "ok")
EOF
    )
    if [[ "$verdict" == ok ]]; then pass "$what"; else fail "$what: $verdict"; fi
}

per_run=20
[[ $matches -lt $per_run ]] && per_run=$matches
runs=$(((matches + per_run - 1) / per_run))
declare -a run_matches run_seeds
left=$matches
for ((i = 0; i < runs; i++)); do
    n=$per_run
    [[ $left -lt $n ]] && n=$left
    left=$((left - n))
    run_matches[i]=$n
    run_seeds[i]=$(((RANDOM << 15) | RANDOM))
done
echo "soak: $matches autoplay matches in $runs runs ($jobs at a time)"
for ((i = 0; i < runs; i++)); do
    run_autoplay "$i" "${run_matches[i]}" "${run_seeds[i]}" &
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n; done
done
wait
for ((i = 0; i < runs; i++)); do check_autoplay "$i" "${run_matches[i]}" "${run_seeds[i]}"; done

# ---- 2. kills ----
echo "soak: $kills kills at random moments of autoplay"
kdir="$work/kills"
rm -rf "$kdir" && mkdir -p "$kdir"
data="$kdir/data"
# A new player is at level 1 whether or not the first run got as far as saving it.
prev_level=1 prev_gold=0 prev_fail=0
kill_ok=0
for ((k = 1; k <= kills; k++)); do
    # Line-buffered so the matches a killed run finished are on record.
    stdbuf -oL "$tuoluo" --headless --autoplay 100000 --seed $(((RANDOM << 15) | RANDOM)) \
        --data-dir "$data" >"$kdir/out" 2>"$kdir/err" &
    pid=$!
    # Anywhere from start-up to well into the run: 0.05 s to 1.5 s.
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.05 + 1.45 * r / 32767 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if sanitizer_report "$kdir/err"; then
        fail "kill $k: sanitizer report"; grep -m1 -A12 -E "Sanitizer|runtime error" "$kdir/err"; break
    fi
    if ! "$tuoluo" --prefs-dump --data-dir "$data" >"$kdir/prefs.json" 2>"$kdir/open.err" ||
        grep -qiE "corrupt|cannot|error" "$kdir/open.err"; then
        fail "kill $k: the store did not open cleanly: $(head -2 "$kdir/open.err")"; break
    fi
    level=$(pref "$kdir/prefs.json" Player_level)
    ((level < 1)) && level=1
    gold=$(pref "$kdir/prefs.json" Player_total_gold)
    fails=$(pref "$kdir/prefs.json" Player_Fail_number)
    # What the killed run said it finished; one more match may have been cut between its
    # saving and its line.
    wins_seen=$(grep -c "^match .*: win" "$kdir/out")
    defeats_seen=$(grep -c "^match .*: defeat" "$kdir/out")
    gold_seen=$(grep -o "gold=+[0-9]*" "$kdir/out" | awk -F+ '{ s += $2 } END { print s + 0 }')
    max_match_gold=$(grep -o "gold=+[0-9]*" "$kdir/out" | awk -F+ '$2 > m { m = $2 } END { print m + 0 }')
    bound_gold=$((gold_seen + (max_match_gold > 5000 ? max_match_gold : 5000)))
    problem=""
    if ((level < prev_level || gold < prev_gold || fails < prev_fail)); then
        problem="went backwards"
    elif ((level - prev_level > wins_seen + 1 || fails - prev_fail > defeats_seen + 1 ||
        gold - prev_gold > bound_gold)); then
        problem="jumped past what the run finished (wins $wins_seen, defeats $defeats_seen, gold +$gold_seen)"
    elif ((level - prev_level < wins_seen - 1 || fails - prev_fail < defeats_seen - 1)); then
        problem="lost finished matches (wins $wins_seen, defeats $defeats_seen)"
    fi
    if [[ -n "$problem" ]]; then
        fail "kill $k: level $prev_level->$level, gold $prev_gold->$gold, defeats $prev_fail->$fails: $problem"
        break
    fi
    prev_level=$level prev_gold=$gold prev_fail=$fails
    kill_ok=$((kill_ok + 1))
done
if [[ $kill_ok == "$kills" ]]; then
    pass "$kills kills: every restart opened the store; level $prev_level, gold $prev_gold, defeats $prev_fail at the end"
fi

# ---- 3. fuzz ----
if [[ -n "$fuzz_dir" && "$fuzz_seconds" -gt 0 ]]; then
    for target in PrefabLoader ConfigTables UiPackage Markup ReplayFile; do
        prog="$fuzz_dir/tests/fuzz_$target"
        [[ -x "$prog" ]] || { fail "fuzz $target: no program at $prog"; continue; }
        kept="$root/tests/fuzz/corpus/$target"
        grown="$work/fuzz-$target" && mkdir -p "$grown"
        if "$prog" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$kept/crash-" "$grown" "$kept" >"$work/fuzz-$target.log" 2>&1; then
            pass "fuzz $target: $(grep -oE '#[0-9]+' "$work/fuzz-$target.log" | tail -1 | tr -d '#') runs in ${fuzz_seconds}s"
        else
            fail "fuzz $target: $(grep -m1 -E 'ERROR|deadly|crash-' "$work/fuzz-$target.log")"
        fi
    done
elif [[ -n "$replay" && -x "$replay" ]]; then
    if "$replay" >"$work/replay.log" 2>&1; then
        pass "fuzz replay: $(grep -oE '[0-9]+ tests? from' "$work/replay.log" | head -1 | cut -d' ' -f1) targets"
    else
        fail "fuzz replay"; grep -E "Failure|FAILED" "$work/replay.log" | head
    fi
fi

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
