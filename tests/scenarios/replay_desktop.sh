#!/usr/bin/env bash
# A run recorded by the desktop program in a real window (paced by the wall clock, at its own
# frame rate) replays in the simulator to the same state, and a simulator's recording replays
# in the desktop program's window, scaled to a window of another size.
#   replay_desktop.sh <velmaric binary> <velmaric-sim binary> <source root>
set -u
app=$1
sim=$2
root=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAIL: $1" >&2; failed=$((failed + 1)); return 1; fi
}
if ! command -v xvfb-run >/dev/null; then
  echo "FAIL: xvfb-run is missing (Debian packages xvfb and xauth; make deps installs them)" >&2
  exit 1
fi
veteran() { rm -rf "$work/prefs" && mkdir -p "$work/prefs" && cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$work/prefs/"; }

# The window closes as a player closes it (SIGTERM reaches SDL as a quit), after 12 seconds of
# the bot on the circle stage, whose pool fills on the game's clock meanwhile.
veteran
timeout 120 xvfb-run -a -s "-screen 0 1080x1920x24" bash -c '"$@" & pid=$!; sleep 12; kill -TERM $pid; wait $pid' _ \
  "$app" --size 540x960 --prefs "$work/prefs" --scene Level --bot --seed 11 --start 1:circle \
  --record "$work/desktop.json" >"$work/desktop.log" 2>&1; rc=$?
check "the desktop records a bot's run until its window is closed (rc $rc)" '[[ $rc -eq 0 && -s "$work/desktop.json" ]]' ||
  tail -5 "$work/desktop.log" >&2
frames=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frames"])' "$work/desktop.json" 2>/dev/null || echo 0)
check "the recording holds the frames of the run ($frames)" '[[ $frames -ge 150 ]]'
err=$("$sim" --replay "$work/desktop.json" 2>&1 >/dev/null); rc=$?
check "the simulator replays it to the recorded state (rc $rc)" '[[ $rc -eq 0 ]]' || printf '%s\n' "$err" | tail -1 >&2

veteran
"$sim" --scene Level --bot --seed 12 --seconds 8 --start 1:mirror --prefs "$work/prefs" \
  --record "$work/sim.json" >/dev/null 2>&1; rc=$?
check "the simulator records a run (rc $rc)" '[[ $rc -eq 0 && -s "$work/sim.json" ]]'
err=$(timeout 120 xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --size 540x960 --replay "$work/sim.json" 2>&1 >/dev/null); rc=$?
check "the desktop replays it in a smaller window to the recorded state (rc $rc)" '[[ $rc -eq 0 ]]' ||
  printf '%s\n' "$err" | tail -2 >&2

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
