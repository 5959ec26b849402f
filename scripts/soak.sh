#!/usr/bin/env bash
# The soak: the bot plays seed after seed under the sanitizer build, SOAK_JOBS games at once,
# until the wall-time budget is spent. Games alternate an empty save (the tutorial run) and a
# save with everything unlocked, where the bot plays the styles and ships in turn
# (--bot-style, --bot-ship); every game is played twice from the same seed, to half its length and
# to its whole length; runs are deterministic, so the two dumps are the same game at two times.
# A game fails on a non-zero exit, a sanitizer report, a hang (no end within SOAK_HANG
# seconds), an error in the game's log, scene objects still growing after the first half
# (pools warm up to what play needs and then stay that size), or a bot that never leaves the
# first sublevel (stuck in a lesson or on the first field).
#   scripts/soak.sh [wall seconds, default 600]
set -u
cd "$(dirname "$0")/.."
budget=${1:-${SOAK_SECONDS:-600}}
jobs=${SOAK_JOBS:-$(n=$(nproc 2>/dev/null || echo 2); echo $((n < 6 ? n : 6)))}
game=${SOAK_GAME_SECONDS:-7200}  # game seconds of one game (pools are warm by the half)
hang=${SOAK_HANG:-900}
sim=${SOAK_SIM:-build/asan/app/velmaric-sim}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Counts the scene objects of a dump and fails on logged errors; prints the count and the
# deepest level and sublevel the bot reached (as level * 10 + sublevel).
inspect() {  # dump
  python3 - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
def count(objects):
    return sum(1 + count(o.get("children", [])) for o in objects)
errors = [l["text"] for l in d["log"] if l["level"] == "error"]
if errors:
    print("logged error: " + errors[0], file=sys.stderr)
    sys.exit(1)
import re
deepest = max([int(m[1]) * 10 + int(m[2]) for m in
               (re.match(r"bot: level (\d+) sublevel (\d+) ", l["text"]) for l in d["log"]) if m] or [0])
print(count(d["objects"]), deepest)
PY
}

styles=(standard laser onedimension patient infinite)

play() {  # seed -> 0 when the game held
  local seed=$1 dir="$work/$1" save half full halfDepth fullDepth choice=()
  mkdir -p "$dir"
  if [[ $((seed % 2)) -eq 0 ]]; then
    # Every style once in five games, and the ship moves on every fifth, so a long soak meets
    # every pair.
    local turn=$((seed / 2))
    choice=(--bot-style "${styles[$((turn % 5))]}" --bot-ship $(((turn / 5) % 5)))
    save="master save, ${choice[1]}, ship ${choice[3]}"
  else
    save="empty save"
  fi
  for length in $((game / 2)) "$game"; do
    rm -rf "$dir/prefs" && mkdir -p "$dir/prefs"
    [[ ${#choice[@]} -gt 0 ]] && cp tests/fixtures/prefs/master/prefs.json "$dir/prefs/"
    timeout "$hang" "$sim" --scene Level --bot "${choice[@]}" --seconds "$length" --seed "$seed" \
      --prefs "$dir/prefs" --dump >"$dir/dump-$length.json" 2>"$dir/stderr-$length"
    local rc=$?
    if [[ $rc -eq 124 ]]; then echo "seed $seed ($save): hung past ${hang}s at $length game seconds"; return 1; fi
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr-$length"; then
      echo "seed $seed ($save): sanitizer report"; grep -m5 -E 'ERROR|runtime error|SUMMARY' "$dir/stderr-$length"; return 1
    fi
    if [[ $rc -ne 0 ]]; then echo "seed $seed ($save): exit $rc"; tail -3 "$dir/stderr-$length"; return 1; fi
    local n depth
    read -r n depth < <(inspect "$dir/dump-$length.json" 2>"$dir/inspect") || true
    [[ -n ${n:-} ]] || { echo "seed $seed ($save): $(cat "$dir/inspect")"; return 1; }
    if [[ $length -eq $((game / 2)) ]]; then half=$n halfDepth=$depth; else full=$n fullDepth=$depth; fi
  done
  # A run that got deeper in the second half met enemies, bullets and effects the first half
  # never needed: its pools rightly grew to them, so only a game that met nothing new is held
  # to its warm size.
  if [[ $fullDepth -gt $halfDepth ]]; then
    echo "seed $seed ($save): held, $full scene objects (from $half: the second half went deeper)"
    rm -rf "$dir"
    return 0
  fi
  # A pool may still meet its first crowd late in a game at the same depth: a circle visit with
  # more rings on screen at once than any before grew seed 6 (patient) by 5.1 %, all of it
  # rings, coins, bullets and puffs. Up to a tenth is that; more is growth.
  if [[ $full -gt $((half + half / 10)) ]]; then
    echo "seed $seed ($save): scene objects grew from $half to $full"; return 1
  fi
  # A bot that never got past the first sublevel soaked nothing but the menu and the lessons:
  # the bot is stuck (on an empty save, in a lesson it cannot finish), and the game is no
  # evidence of play.
  if [[ $fullDepth -eq 0 ]]; then
    echo "seed $seed ($save): idle: the bot never left level 0 sublevel 0 in $game game seconds"
    return 1
  fi
  echo "seed $seed ($save): held, $full scene objects"
  rm -rf "$dir"
}

[[ -x $sim ]] || { echo "soak: no $sim (make soak builds it)" >&2; exit 1; }
start=$SECONDS
seed=0
failed=0
games=0
declare -A running=()
while :; do
  while [[ ${#running[@]} -lt $jobs && $((SECONDS - start)) -lt $budget ]]; do
    seed=$((seed + 1))
    play "$seed" >"$work/result-$seed" &
    running[$!]=$seed
  done
  [[ ${#running[@]} -eq 0 ]] && break
  wait -n
  for pid in "${!running[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || failed=1
      cat "$work/result-${running[$pid]}"
      games=$((games + 1))
      unset "running[$pid]"
    fi
  done
done
if [[ $failed -ne 0 ]]; then echo "soak: FAILED (see above)" >&2; exit 1; fi
echo "soak: $games games of $game game seconds held in $((SECONDS - start))s"
