#!/bin/bash
# Measures the desktop game side by side with a peer (chromium-bsu) on the same Xvfb server and
# Mesa's software GL: time to first frame, CPU per displayed frame and fragments shaded per frame
# in steady play, peak RSS. See bench/README.md ("Measuring against a peer").
#
#   xvfb-run -a -s "-screen 0 1920x1920x24" bench/measure-peer.sh [build/release/app/velmaric]
#
# Needs xdotool (to start the peer's game) and chromium-bsu, both only for measuring.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/release/app/velmaric}
seconds=${SECONDS_PER_RUN:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure NAME SECONDS COMMAND...: llvmpipe's HUD dumps fps and ps-invocations (fragment shader
# invocations per frame) four times a second; its first line marks the first frame shown. The
# middle two thirds of the run are the steady window.
measure() {
  local name=$1 secs=$2
  shift 2
  local dump=$work/$name
  mkdir -p "$dump"
  local start first="" pid
  start=$(date +%s.%N)
  GALLIUM_HUD=simple,fps,ps-invocations GALLIUM_HUD_PERIOD=0.25 GALLIUM_HUD_DUMP_DIR=$dump \
    SDL_AUDIODRIVER=dummy "$@" > "$dump/log" 2>&1 &
  pid=$!
  for _ in $(seq 1 2000); do
    if [ -s "$dump/fps" ]; then first=$(date +%s.%N); break; fi
    sleep 0.005
  done
  if [ "$name" = chromium-bsu ]; then  # it opens on its menu: Enter starts a game
    sleep 1
    xdotool key Return
  fi
  sleep $((secs / 3))
  local t0 w0 l0 t1 w1 l1 rss
  t0=$(awk '{print $14 + $15}' /proc/$pid/stat); w0=$(date +%s.%N); l0=$(wc -l < "$dump/fps")
  sleep $((secs * 2 / 3))
  t1=$(awk '{print $14 + $15}' /proc/$pid/stat); w1=$(date +%s.%N); l1=$(wc -l < "$dump/fps")
  rss=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  kill "$pid"
  wait "$pid" 2>/dev/null
  python3 - "$name" "$start" "${first:-$start}" "$t0" "$t1" "$w0" "$w1" "$l0" "$l1" "$rss" \
    "$(getconf CLK_TCK)" "$dump" "$window_pixels" <<'PY'
import sys
name, start, first, t0, t1, w0, w1, l0, l1, rss, hz, dump, pixels = sys.argv[1:]
def window(f):
    return [float(x) for x in open(dump + '/' + f).read().split()][int(l0):int(l1)]
fps, ps = window('fps'), window('ps_invocations')
wall, cpu = float(w1) - float(w0), (float(t1) - float(t0)) / float(hz)
f = sum(fps) / len(fps)
frag = sum(ps) / len(ps)
print(f"{name:24s} first frame {float(first) - float(start):.2f} s | {f:5.1f} fps, "
      f"CPU {100 * cpu / wall:4.0f} % = {1000 * cpu / (f * wall):5.1f} ms per frame | "
      f"{frag / 1e6:.2f} M fragments per frame ({frag / float(pixels):.2f}x the window) | "
      f"peak RSS {int(rss) / 1024:.0f} MB")
PY
}

prefs=$work/prefs
mkdir -p "$prefs"
cp "$here/tests/fixtures/prefs/veteran/prefs.json" "$prefs/"
window_pixels=$((540 * 960))
# First frame as a player starts it (the splash), then steady play by the computer player.
measure velmaric-start 6 "$game" --size 540x960 --prefs "$prefs"
cp "$here/tests/fixtures/prefs/veteran/prefs.json" "$prefs/"
measure velmaric-play "$seconds" "$game" --size 540x960 --prefs "$prefs" --scene Level --bot

# The peer has no 540x960 mode on its command line; its configuration file takes any size.
mkdir -p "$work/home"
printf 'full_screen 0\nscreenWidth 540\nscreenHeight 960\naudio_enabled 0\n' \
  > "$work/home/.chromium-bsu"
HOME=$work/home measure chromium-bsu "$seconds" /usr/games/chromium-bsu -w -na
