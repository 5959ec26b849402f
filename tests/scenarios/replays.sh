#!/usr/bin/env bash
# The recorded runs of tests/fixtures/replays/ replay frame for frame: a change that alters
# gameplay shows up here. A damaged or foreign replay stops the simulator with status 2 and
# one line naming the file and what is wrong; a replay that no longer matches says where.
#   replays.sh <velmaric-sim binary> <source root>
set -u
sim=$1
root=$2
replays="$root/tests/fixtures/replays"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAIL: $1" >&2; failed=$((failed + 1)); return 1; fi
}

shopt -s nullglob
fixtures=("$replays"/*.json)
check "there are recorded runs to replay" '[[ ${#fixtures[@]} -ge 5 ]]'
for f in "${fixtures[@]}"; do
  name=$(basename "$f" .json)
  err=$("$sim" --replay "$f" 2>&1 >/dev/null); rc=$?
  if ! check "$name replays to the recorded state (rc $rc)" '[[ $rc -eq 0 ]]'; then
    printf '%s\n' "$err" | tail -1 >&2
    [[ $rc -eq 1 ]] && echo "  Gameplay changed. If that was intended, re-record the replays with" \
      "scripts/record-replays.sh and commit them with the change." >&2
  fi
done

# Damaged copies of one replay. Each is refused with status 2 and exactly one line that names
# the file.
base="$replays/dodge.json"
python3 - "$base" "$work" <<'PY'
import json, sys
base, work = sys.argv[1], sys.argv[2]
text = open(base).read()
good = json.loads(text)

def write(name, data):
    with open(f"{work}/{name}.json", "w") as f:
        f.write(data if isinstance(data, str) else json.dumps(data))

def changed(name, edit):
    r = json.loads(text)
    edit(r)
    write(name, r)

write("not_json", "this is not a replay\n")
write("cut_short", text[: len(text) // 2])
write("empty", "")
write("foreign", {"events": [{"frame": 1, "key": "A", "down": True}]})
changed("other_format", lambda r: r.update(formatVersion=2))
changed("other_version", lambda r: r.update(gameVersion="0.0.1"))
changed("events_cut", lambda r: r["events"].append({"frame": r["events"][-1]["frame"]}))
changed("frame_zero", lambda r: r["events"][0].update(frame=0))
changed("frame_past_end", lambda r: r["events"][-1].update(frame=r["frames"] + 1))
changed("frames_backwards", lambda r: r["events"][0].update(frame=r["events"][1]["frame"] + 1))
changed("frame_text", lambda r: r["events"][0].update(frame="12"))
changed("checkpoint_past_end", lambda r: r["checkpoints"].append([r["frames"] + 30, "0" * 16]))
changed("bad_hash", lambda r: r.update(hash="not a hash"))
changed("no_frames", lambda r: r.pop("frames"))
changed("unknown_key", lambda r: r["events"].insert(0, {"frame": 1, "key": "Hyper", "down": True}))
PY
for bad in not_json cut_short empty foreign other_format other_version events_cut frame_zero \
           frame_past_end frames_backwards frame_text checkpoint_past_end bad_hash no_frames \
           unknown_key; do
  file="$work/$bad.json"
  err=$(timeout 60 "$sim" --replay "$file" 2>&1 >/dev/null); rc=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  check "$bad: status 2 and one line naming the file (rc $rc, $lines lines: $err)" \
    '[[ $rc -eq 2 && $lines -eq 1 && "$err" == "velmaric-sim: $file: "* ]]'
done

# A replay that is a replay, but not of what happened: the first differing frame is named, and
# the state still matched at the checkpoint before it.
python3 - "$base" "$work/tampered.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
keys = [e for e in r["events"] if "key" in e]
r["events"].remove(keys[0])
json.dump(r, open(sys.argv[2], "w"))
PY
"$sim" --replay "$work/tampered.json" >/dev/null 2>"$work/tampered.err"; rc=$?
err=$(tail -1 "$work/tampered.err")
check "a replay missing one press differs, with status 1 (rc $rc)" '[[ $rc -eq 1 ]]'
check "it names the first frame found to differ: $err" \
  '[[ "$err" == *"differs from the recording'"'"'s at frame "[0-9]*" ("*")" ]]'

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
