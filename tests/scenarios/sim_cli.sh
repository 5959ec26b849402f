#!/usr/bin/env bash
# The simulator as a user meets it: a run is reproducible, and bad input stops it with status 2
# and a message naming the problem.
set -u
sim=$1
root=$2
fixtures="$root/tests/fixtures"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }

out1=$("$sim" --scene "$fixtures/sample.json" --frames 300 --seed 7 --dump) || { echo "FAIL: sample run" >&2; exit 1; }
out2=$("$sim" --scene "$fixtures/sample.json" --frames 300 --seed 7 --dump)
check "the same scene and seed dump the same JSON" '[[ "$out1" == "$out2" ]]'
check "the dump is one JSON object with the frame count" \
  'python3 -c "import json,sys; d=json.loads(sys.argv[1]); assert d[\"frames\"]==300 and abs(d[\"time\"]-10)<1e-6" "$out1"'

shot=$(mktemp --suffix=.png)
"$sim" --scene demo --frames 30 --screenshot "$shot" 2>/dev/null
check "--screenshot draws the last frame with GL, headless" \
  'python3 "$root/tests/scenarios/png_regions.py" "$shot" 1080 1920 bar-fill 170 1485 640 1515 pink 6000 text 60 1010 1020 1050 light 1000'
rm -f "$shot"

expect_exit2() {  # name, expected message fragment, args...
  local name=$1 fragment=$2; shift 2
  local err rc
  err=$("$sim" "$@" 2>&1 >/dev/null); rc=$?
  check "$name exits 2" '[[ $rc -eq 2 ]]'
  check "$name says '$fragment'" '[[ "$err" == *"$fragment"* && $(printf "%s\n" "$err" | wc -l) -eq 1 ]]'
}
expect_exit2 "a broken fixture" "broken.json: /objects/0/components/0/size: expected [x, y]" --scene "$fixtures/broken.json"
expect_exit2 "a missing scene" "nope.json: cannot open file" --scene "$fixtures/nope.json"
expect_exit2 "a play scene without its hub" \
  "no_hub.json: /: the scene holds game components (LevelLogic on 'Level') but no LevelHub" \
  --scene "$fixtures/no_hub.json"
expect_exit2 "an unknown option" "unknown option '--fast'" --scene "$fixtures/sample.json" --fast
expect_exit2 "a bad frame count" "--frames: expected a positive whole number, got 'ten'" --scene "$fixtures/sample.json" --frames ten
expect_exit2 "a missing value" "--seed needs a value" --scene "$fixtures/sample.json" --seed
expect_exit2 "an unknown bot style" "--bot-style: expected one of standard, laser, onedimension, patient, infinite, got 'fast'" --scene Level --bot --bot-style fast
expect_exit2 "a bot choice without the bot" "--bot-style and --bot-ship need --bot" --scene Level --bot-ship 1
expect_exit2 "a broken input script" "/events/0/key: unknown key" --scene "$fixtures/sample.json" --input "$fixtures/broken_input.json"
expect_exit2 "a run log that is a folder" "--analytics: cannot open $fixtures: Is a directory" --scene "$fixtures/sample.json" --analytics "$fixtures"
expect_exit2 "a run log that is no regular file" "--analytics: cannot write to /dev/null: not a regular file" --scene "$fixtures/sample.json" --analytics /dev/null

# The bot plays the style and ship asked for, through the ship and style panels of a save that
# has them unlocked, and says so.
chosen=$(mktemp -d)
cp "$root/tests/fixtures/prefs/master/prefs.json" "$chosen/"
log=$("$sim" --scene Level --bot --bot-style patient --bot-ship 3 --seconds 40 --prefs "$chosen" 2>&1)
check "--bot-style and --bot-ship start the run asked for" \
  'grep -q "bot: starting a run in the patient style with ship 3" <<<"$log"'
rm -rf "$chosen"

# Files no designer wrote: each once aborted, hung or overflowed the stack.
bad=$(mktemp -d)
printf '{"objects": [{"name": "a", "position": [1e400, 0]}]}' >"$bad/huge.json"
python3 -c 'import sys; n=100000; sys.stdout.write("{\"objects\": [" + "{\"name\": \"a\", \"children\": ["*n + "]}"*n + "]}")' >"$bad/deep.json"
mkfifo "$bad/fifo.json"
printf '{"events": [{"frame": 1e400, "key": "Left", "down": true}]}' >"$bad/input.json"
expect_exit2 "a number beyond a double" "huge.json: /objects/0/position/0: number 1e400 is beyond the range of a double" \
  --scene "$bad/huge.json"
expect_exit2 "a scene nested 10^5 deep" "deep.json: /objects/0/children/0/" --scene "$bad/deep.json"
expect_exit2 "a FIFO for a scene" "fifo.json: not a regular file" --scene "$bad/fifo.json"
expect_exit2 "an input script with a huge number" "input.json: /events/0/frame: number 1e400 is beyond" \
  --scene "$fixtures/sample.json" --input "$bad/input.json"

# A damaged save: the dump still prints (damaged bytes as U+FFFD) and the save is kept aside.
mkdir "$bad/utf8" "$bad/deepsave"
printf '{"GlobalData": "{\\"exp\\":\xff\xfe"}' >"$bad/utf8/prefs.json"
python3 -c 'import json; json.dump({"GlobalData": "{\"a\":"*100000 + "1" + "}"*100000}, open("'"$bad"'/deepsave/prefs.json", "w"))'
for save in utf8 deepsave; do
  out=$("$sim" --scene Level --frames 30 --prefs "$bad/$save" --dump); rc=$?
  check "--dump over a damaged save ($save) exits 0 with one JSON object (rc $rc)" \
    '[[ $rc -eq 0 ]] && python3 -c "import json,sys; json.load(sys.stdin)" <<<"$out"'
  check "the damaged save ($save) is kept aside" '[[ -f "$bad/$save/prefs.json.damaged-1" ]]'
done
rm -rf "$bad"

exit $fail
