#!/usr/bin/env bash
# Records the runs the test suite replays (tests/fixtures/replays/), on purpose: run it after a
# change that is meant to alter gameplay (designer values, enemy patterns, the bot's play), check
# what it prints, and commit the new replays with the change. Each run is the computer player on
# a returning player's save, from the play scene's menu or straight on one stage; each must
# still show what it is kept for (a line of its log), or the script says so and fails.
#   scripts/record-replays.sh [velmaric-sim binary]   (default: build/dev/app/velmaric-sim)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$root/build/dev/app/velmaric-sim}
out="$root/tests/fixtures/replays"
save="$root/tests/fixtures/prefs/veteran/prefs.json"
[[ -x "$sim" ]] || { echo "record-replays: no simulator at $sim (build the dev tree first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | seed | game seconds | --start (empty: from the menu) | a log line the run must show
runs=(
  "main|5|40||bot: starting a run"
  "dodge|4|25|1:dodge|bot: left DODGE"
  "mirror|4|25|1:mirror|bot: left MIRROR"
  "circle|4|25|1:circle|bot: left CIRCLE"
  "game_over|3|50|6:main|bot: playing again"
)

mkdir -p "$out"
failed=0
for run in "${runs[@]}"; do
  IFS='|' read -r name seed seconds start marker <<<"$run"
  rm -rf "$work/prefs" && mkdir -p "$work/prefs" && cp "$save" "$work/prefs/prefs.json"
  args=(--scene Level --bot --seed "$seed" --seconds "$seconds" --prefs "$work/prefs"
        --record "$out/$name.json")
  [[ -n "$start" ]] && args+=(--start "$start")
  "$sim" "${args[@]}" >"$work/$name.log" 2>&1
  if ! grep -qF "$marker" "$work/$name.log"; then
    echo "record-replays: $name no longer shows \"$marker\" (change its seed, length or start)" >&2
    failed=1
  fi
  # A fresh recording must replay: anything else is a replay fault, not a gameplay change.
  if ! "$sim" --replay "$out/$name.json" >"$work/$name.replay.log" 2>&1; then
    echo "record-replays: $name does not replay: $(tail -1 "$work/$name.replay.log")" >&2
    failed=1
  fi
  echo "recorded $name: $(grep -c '"frame"' "$out/$name.json") events, $(wc -c <"$out/$name.json") bytes"
done
exit $failed
