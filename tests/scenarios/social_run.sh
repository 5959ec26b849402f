#!/usr/bin/env bash
# Runs played by the bot with a returning player's save, headless, with the run log on: every
# run that ends leaves its score on the standard board of DIR/social.json (with the level it
# reached) and its end in the run log, one JSON object a line, after the start of the first run.
set -u
sim=$1
root=$2
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }

prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
"$sim" --scene Level --bot --seconds "${BOT_SECONDS:-1500}" --seed 1 --prefs "$prefs" \
  --analytics "$prefs/runs.jsonl" >/dev/null 2>&1 || { echo "FAIL: the bot run exits 0" >&2; exit 1; }
echo "run log:"; cat "$prefs/runs.jsonl"

check "the run log and the social file exist" '[[ -s "$prefs/runs.jsonl" && -s "$prefs/social.json" ]]'
python3 - "$prefs" <<'PY' || fail=1
import json, sys
folder = sys.argv[1]
events = [json.loads(line) for line in open(folder + "/runs.jsonl")]
social = json.load(open(folder + "/social.json"))
ended = [e for e in events if e["event"] in ("lost", "won")]
problems = []
if not ended:
    problems.append("no run ended in a game over")
for e in events:
    if sorted(e) != sorted(["event", "style", "level", "sublevel", "coins", "gameTime", "seed"]):
        problems.append("a line without the run's fields: %s" % e)
# A run chosen on the style panel logs its start; one begun with play again does not.
if not events or events[0]["event"] != "start":
    problems.append("the first line is not the first run's start")
board = social["leaderboards"].get("velmaric.leaderboard.normal", [])
if len(board) != min(10, len(ended)):
    problems.append("the board holds %d scores for %d ended runs" % (len(board), len(ended)))
scores = [s["score"] for s in board]
if scores != sorted(scores, reverse=True):
    problems.append("the board is not best first: %s" % scores)
last = social["last"].get("velmaric.leaderboard.normal")
if ended and last:
    # The score drops the fraction, the log's coins round it: at most one apart.
    if abs(last["score"] - ended[-1]["coins"]) > 1 or last["level"] != ended[-1]["level"] + 1:
        problems.append("the last score %s is not the last run's %s" % (last, ended[-1]))
elif ended:
    problems.append("no last score on the standard board")
for p in problems:
    print("FAIL: " + p, file=sys.stderr)
print("ok: %d runs ended, board %s" % (len(ended), scores))
sys.exit(1 if problems else 0)
PY
exit $fail
