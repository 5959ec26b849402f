#!/usr/bin/env bash
# The desktop program's achievements, records and run log: a damaged social.json beside a
# returning player's save is set aside when the records panel first reads it, and the save is
# left as it was; with --analytics the bot's first run logs its start, one JSON object a line.
#   social_desktop.sh <velmaric binary> <source root>
set -u
app=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1" >&2; fail=1; fi; }

prefs="$work/prefs"
mkdir -p "$prefs"
cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
damaged='{"leaderboards": {"velmaric.leaderboard.normal": [{"score": "lots"}]}}'
printf '%s' "$damaged" > "$prefs/social.json"
# A tap on the main menu's records button (540x960 window, pixels from the bottom left).
cat > "$work/tap.json" <<'JSON'
{ "events": [
  { "frame": 200, "touch": 0, "phase": "began", "position": [400, 813] },
  { "frame": 202, "touch": 0, "phase": "ended", "position": [400, 813] } ] }
JSON
timeout 120 "$app" --offscreen --prefs "$prefs" --input "$work/tap.json" \
  --screenshot "$work/records.png" --after-frames 260 >"$work/out.txt" 2>&1
rc=$?
check "the records run exits 0" '[[ $rc -eq 0 ]]'
check "the damaged social file is kept aside as it was" \
  '[[ "$(cat "$prefs/social.json.damaged-1" 2>/dev/null)" == "$damaged" ]]'
check "the error names the social file and the JSON path" \
  'grep -q "social.json" "$work/out.txt" && grep -q "/leaderboards/velmaric.leaderboard.normal/0/score" "$work/out.txt"'
check "the save is not set aside" '! ls "$prefs" | grep -q "^prefs.json.damaged"'
check "the save still holds the returning player" \
  'python3 -c "import json,sys; g=json.loads(json.load(open(sys.argv[1]))[\"GlobalData\"]); sys.exit(0 if g[\"tutorialData\"][\"firstLevelCompleted\"] else 1)" "$prefs/prefs.json"'

log="$work/runs.jsonl"
timeout 120 "$app" --offscreen --prefs "$prefs" --bot --analytics "$log" \
  --screenshot "$work/run.png" --after-frames 600 >/dev/null 2>&1
rc=$?
check "the bot run exits 0" '[[ $rc -eq 0 ]]'
check "the run log's first line is the run's start" \
  'python3 -c "
import json, sys
first = json.loads(open(sys.argv[1]).readline())
fields = [\"event\", \"style\", \"level\", \"sublevel\", \"coins\", \"gameTime\", \"seed\"]
sys.exit(0 if sorted(first) == sorted(fields) and first[\"event\"] == \"start\" else 1)" "$log"'
exit $fail
