#!/usr/bin/env bash
# A whole level played by the bot, headless. A returning player (every lesson done) starts a run
# from the menu and plays level 1 through its four main sublevels and the side stages between
# them; destroying the rune on the last sublevel ends the level and the run moves on to level 2.
# A new player on an empty save plays the tutorial run instead: every lesson comes up once, in
# its place, and the level still ends with the rune.
set -u
sim=$1
root=$2
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }

prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
out=$("$sim" --scene Level --bot --seconds "${BOT_SECONDS:-900}" --seed 3 --prefs "$prefs" --dump) \
  || { echo "FAIL: the bot run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
printf '%s\n' "$log" | grep '^bot:' | head -40

check "the bot starts a run from the menu" 'grep -q "^bot: starting a run" <<<"$log"'
check "the run reaches the rune sublevel" 'grep -q "^bot: level 0 sublevel 3 stage 0" <<<"$log"'
check "the bot shoots the rune down" 'grep -q "^bot: the rune fell at level 0 sublevel 3" <<<"$log"'
check "destroying the rune ends level 1" 'grep -q "^bot: level 1 sublevel 0 stage 0" <<<"$log"'
check "no error was logged" 'python3 -c "import json,sys; sys.exit(any(l[\"level\"]==\"error\" for l in json.load(sys.stdin)[\"log\"]))" <<<"$out"'

rm -f "$prefs/prefs.json"
out=$("$sim" --scene Level --bot --seconds "${BOT_SECONDS:-900}" --seed 3 --prefs "$prefs" --dump) \
  || { echo "FAIL: the tutorial bot run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
lessons=$(grep -o '^bot: lesson [A-Za-z]*' <<<"$log" | cut -d' ' -f3 | tr '\n' ' ')
echo "lessons: $lessons"
check "the tutorial run shows every lesson once, in order" \
  '[[ "$lessons" == "StageMainHoldPanel StageMainShootPanel StageMainShieldPanel StageMainBarsPanel StageCirclePanel StageDodgePanel StageMirrorPanel StageMainChargePanel " ]]'
check "the tutorial run ends level 1 with the rune" \
  'grep -q "^bot: the rune fell at level 0 sublevel 3" <<<"$log" && grep -q "^bot: level 1 sublevel 0 stage 0" <<<"$log"'
check "every lesson is saved" \
  'python3 -c "import json,sys; d=json.loads(json.load(open(sys.argv[1]))[\"GlobalData\"]); t=d[\"tutorialData\"]; sys.exit(0 if all(v for k,v in t.items() if k!=\"firstLevelCompleted\") else 1)" "$prefs/prefs.json"'
# The shooting lesson waits for a scout that sways across the ship's column and turns at each
# end: on seed 21 a bot that led it in a straight line fired behind it for good.
rm -f "$prefs/prefs.json"
out=$("$sim" --scene Level --bot --seconds 120 --seed 21 --prefs "$prefs" --dump) \
  || { echo "FAIL: the seed 21 tutorial run exits 0" >&2; exit 1; }
log=$(python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))' <<<"$out")
check "on seed 21 the bot shoots the swaying scout and the lessons go on to the shield" \
  'grep -q "^bot: lesson StageMainShieldPanel" <<<"$log"'
exit $fail
