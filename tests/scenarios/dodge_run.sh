#!/usr/bin/env bash
# The dodge stage played alone: a returning player goes straight into it with --start and the
# bot plays it as a person would. Its visit line says how it went; the stage plays its rows and
# the run carries on to the next main sublevel.
set -u
sim=$1
root=$2
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }

prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
out=$("$sim" --scene Level --prefs "$prefs" --start 1:dodge --bot --seconds 60 --seed 5 --dump) \
  || { echo "FAIL: the dodge run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
printf '%s\n' "$log" | grep -E '^(bot|start):' | head -20
line=$(grep -m1 '^bot: left DODGE after' <<<"$log")
check "the visit is logged in its one form" \
  '[[ "$line" =~ ^bot:\ left\ DODGE\ after\ [0-9]+\.[0-9]\ s:\ [0-9]+\ obstacles,\ [0-9]+\ coins\ taken,\ [0-9]+\ pieces\ hit$ ]]'
obstacles=$(sed -E 's/.*: ([0-9]+) obstacles.*/\1/' <<<"$line")
check "the visit plays at least 8 rows (it played ${obstacles:-none})" '[[ "${obstacles:-0}" -ge 8 ]]'
check "the run goes on to the next main sublevel" 'grep -q "^bot: level 0 sublevel 1 stage 0" <<<"$log"'
check "no error was logged" 'python3 -c "import json,sys; sys.exit(any(l[\"level\"]==\"error\" for l in json.load(sys.stdin)[\"log\"]))" <<<"$out"'

# Every dodge visit of a whole run gets its line (the last visit may still be going on when
# the run stops).
out=$("$sim" --scene Level --prefs "$prefs" --bot --seconds "${BOT_SECONDS:-600}" --seed 3 --dump) \
  || { echo "FAIL: the whole run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
visits=$(grep -cE '^bot: level [0-9]+ sublevel [0-9]+ stage 1 ' <<<"$log")
lines=$(grep -c '^bot: left DODGE after' <<<"$log")
check "every dodge visit of a whole run is logged ($visits visits, $lines lines)" \
  '(( visits >= 1 && lines >= visits - 1 && lines <= visits ))'
exit $fail
