#!/usr/bin/env bash
# Records the replay fixtures and the bot's golden match lines again, for a change that alters
# the game's behaviour on purpose (tests/replays/README.md). Needs a built tree:
#   tests/replays/record.sh [BUILD_DIR]      (default: build/ci)
# then look at `git diff --stat tests/replays` and commit the new recordings with the change.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/ci}" && pwd)
game=$build/apps/tuoluo/tuoluo
player=$build/tests/tuoluo_scripted_player
display=$here/../run_display.sh
for program in "$game" "$player"; do
  [ -x "$program" ] || { echo "record.sh: no $program; build the tree first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# In a window the sanitizers' leak check would only find the GL and X libraries' own leftovers.
export ASAN_OPTIONS=detect_leaks=0

# Fails unless the JSON saved settings in $1 have key $2 equal to $3.
expect() {
  python3 -c 'import json,sys; d=json.loads(sys.argv[1]); sys.exit(d.get(sys.argv[2]) != json.loads(sys.argv[3]))' \
    "$1" "$2" "$3" || { echo "record.sh: $4: $2 is not $3" >&2; exit 1; }
}

echo "bot: victories, the x3 video and a skill taken from an offer, headless and in a window"
"$game" --headless --autoplay 2 --autoplay-ads always --seed 5 \
  --data-dir "$work/bot-headless" --record "$here/bot-headless.replay" \
  --autoplay-json "$work/bot-headless.jsonl" >/dev/null
grep -q '"result":"win"' "$work/bot-headless.jsonl"
grep -q '"ads_earned":[1-9]' "$work/bot-headless.jsonl"
grep -q '":true' "$work/bot-headless.jsonl"  # a skill
"$display" "$game" --autoplay 1 --seed 4 \
  --data-dir "$work/bot-window" --record "$here/bot-window.replay" \
  --autoplay-json "$work/bot-window.jsonl" >/dev/null
grep -q '"result":"win"' "$work/bot-window.jsonl"

echo "errands: a rename and a shop trial, then a match with the trial top"
saved=$("$player" errands "$here/errands-headless.replay" 2>/dev/null)
expect "$saved" Player_Name '"Wing"' errands-headless
saved=$("$display" "$player" errands "$here/errands-window.replay" --window 2>/dev/null)
expect "$saved" Player_Name '"Wing"' errands-window

echo "defeat: lost, revived after a video, lost again"
saved=$("$player" defeat "$here/defeat-headless.replay" 2>/dev/null)
expect "$saved" Player_Fail_number 1 defeat-headless
saved=$("$display" "$player" defeat "$here/defeat-window.replay" --window 2>/dev/null)
expect "$saved" Player_Fail_number 1 defeat-window

echo "the bot's match lines for seeds 1, 2 and 3"
for seed in 1 2 3; do
  "$game" --headless --autoplay 3 --seed $seed --data-dir "$work/seed$seed" |
    grep '^match ' >"$here/autoplay-seed$seed.txt"
done
ls -l "$here"
