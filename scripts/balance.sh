#!/usr/bin/env bash
# The balance report: the autoplay bot over a grid of starting levels (1 to 60 in bands of
# ten), the ten tops and the skills (none, impact, recoil, volume), many seeds, in parallel
# processes on every core; then build/balance/report.html with its plots.
#
#   scripts/balance.sh                   2,000 matches
#   options: --matches N, --jobs J (default: every core), --ads never|always,
#            --ads-json FILE (the simulated ad network's settings for every run),
#            --tuoluo PATH (skip the build), --out DIR (default build/balance), --seed S
# Each process plays a few matches of one grid cell from a fresh store, so the level stays in
# its band; every match is one JSON line (--autoplay-json) under DIR/runs.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

matches=2000
jobs="$(nproc)"
ads=never
ads_json=""
tuoluo=""
out="$root/build/balance"
seed="$$"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --matches) matches="$2"; shift ;;
        --jobs) jobs="$2"; shift ;;
        --ads) ads="$2"; shift ;;
        --ads-json) ads_json="$(realpath "$2")"; shift ;;
        --tuoluo) tuoluo="$2"; shift ;;
        --out) out="$2"; shift ;;
        --seed) seed="$2"; shift ;;
        *) echo "balance: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
RANDOM="$seed"

if [[ -z "$tuoluo" ]]; then
    cmake --preset release >/dev/null && cmake --build --preset release -j"$jobs" --target tuoluo \
        >/dev/null || { echo "balance: the release build failed" >&2; exit 1; }
    tuoluo="$root/build/release/apps/tuoluo/tuoluo"
fi
[[ -x "$tuoluo" ]] || { echo "balance: no game program at $tuoluo" >&2; exit 1; }
# Debian's python3-matplotlib is for Debian's python3, whatever else is first on the PATH.
py=/usr/bin/python3
[[ -x "$py" ]] || py=python3
"$py" -c "import matplotlib" 2>/dev/null ||
    { echo "balance: python3-matplotlib is missing (scripts/deps.sh installs it)" >&2; exit 1; }

per_run=4
runs=$(((matches + per_run - 1) / per_run))
skills=(none zjl hzl tj)
rm -rf "$out/runs" "$out/work" && mkdir -p "$out/runs" "$out/work"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

run_one() {  # index matches level top skill seed
    local dir="$out/work/$1"
    mkdir -p "$dir"
    [[ -n "$ads_json" ]] && cp "$ads_json" "$dir/ads.json"
    "$tuoluo" --headless --autoplay "$2" --seed "$6" --data-dir "$dir" \
        --prefs-set Player_level:int="$3" --prefs-set TuoLuoSelect:int="$4" \
        --prefs-set "TuoLuoShopId_$4:int=1" --autoplay-skill "$5" --autoplay-ads "$ads" \
        --autoplay-json "$out/runs/$1.jsonl" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/rc"
    rm -f "$dir"/prefs.sqlite3*
}

progress() {  # done total
    local width=40 filled=$(($1 * 40 / $2))
    local bar
    bar="$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '.')"
    local elapsed=$((SECONDS - start))
    printf '\rbalance: [%s] %d/%d runs, %ds' "$bar" "$1" "$2" "$elapsed" >&2
}

echo "balance: $matches matches in $runs runs of $per_run, $jobs at a time, ads $ads" >&2
start=$SECONDS
left=$matches
finished=0
for ((i = 0; i < runs; i++)); do
    n=$per_run
    ((left < n)) && n=$left
    left=$((left - n))
    cell=$((i % 240))
    band=$((cell % 6))
    top=$((cell / 6 % 10 + 1))
    skill=${skills[$((cell / 60))]}
    level=$((band * 10 + 1 + RANDOM % 10))
    run_one "$i" "$n" "$level" "$top" "$skill" $(((RANDOM << 15) | RANDOM)) &
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do
        wait -n
        finished=$((finished + 1))
        progress "$finished" "$runs"
    done
done
while [[ $(jobs -rp | wc -l) -gt 0 ]]; do
    wait -n
    finished=$((finished + 1))
    progress "$finished" "$runs"
done
progress "$runs" "$runs"
echo >&2
seconds=$((SECONDS - start))

failed=0
for ((i = 0; i < runs; i++)); do
    if [[ "$(cat "$out/work/$i/rc" 2>/dev/null)" != 0 ]]; then
        failed=$((failed + 1))
        ((failed <= 3)) && { echo "balance: run $i failed:"; tail -3 "$out/work/$i/err"; } >&2
    fi
done
"$py" "$root/tools/balance/report.py" --runs "$out/runs" --out "$out" --seconds "$seconds" \
    --jobs "$jobs" --ads "$ads" || exit 1
echo "balance: $(cat "$out"/runs/*.jsonl | wc -l) matches in ${seconds}s, $failed runs failed;" \
    "report in $out/report.html" >&2
[[ $failed == 0 ]]
