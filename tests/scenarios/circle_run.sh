#!/usr/bin/env bash
# The circle stage played alone: a returning player goes straight into it with --start and the
# bot turns the field to bring gaps over the ship. Its visit line counts saws, not rings; at the
# first level the gaps are wide enough that a careful player is hardly touched; the run carries
# on to the next main sublevel.
set -u
sim=$1
root=$2
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }

prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
out=$("$sim" --scene Level --prefs "$prefs" --start 1:circle --bot --seconds 60 --seed 5 --dump) \
  || { echo "FAIL: the circle run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
printf '%s\n' "$log" | grep -E '^(bot|start):' | head -20
line=$(grep -m1 '^bot: left CIRCLE after' <<<"$log")
check "the visit is logged in its one form" \
  '[[ "$line" =~ ^bot:\ left\ CIRCLE\ after\ [0-9]+\.[0-9]\ s:\ [0-9]+\ obstacles,\ [0-9]+\ coins\ taken,\ [0-9]+\ pieces\ hit$ ]]'
obstacles=$(sed -E 's/.*: ([0-9]+) obstacles.*/\1/' <<<"$line")
hits=$(sed -E 's/.* ([0-9]+) pieces hit$/\1/' <<<"$line")
coins=$(sed -E 's/.* ([0-9]+) coins taken.*/\1/' <<<"$line")
check "the visit flies at least 16 saws (it flew ${obstacles:-none})" '[[ "${obstacles:-0}" -ge 16 ]]'
check "the bot takes coins from the gaps (${coins:-none})" '[[ "${coins:-0}" -ge 1 ]]'
check "the bot is hardly touched at the first level (${hits:-none} pieces hit)" '[[ "${hits:-99}" -le 3 ]]'
check "the run goes on to the next main sublevel" 'grep -q "^bot: level 0 sublevel 1 stage 0" <<<"$log"'
check "no error was logged" 'python3 -c "import json,sys; sys.exit(any(l[\"level\"]==\"error\" for l in json.load(sys.stdin)[\"log\"]))" <<<"$out"'
exit $fail
