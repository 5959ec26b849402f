#!/usr/bin/env bash
# The demo scene in a real window under Xvfb: every element draws where it belongs, in all six
# languages, and the two on-screen buttons light up while two fingers hold them.
#   demo_smoke.sh <velmaric binary> <source root>
set -u
app=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
regions="$root/tests/scenarios/png_regions.py"
failed=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failed=1; fi; }
run() {  # output, extra args...
  local out=$1; shift
  timeout 120 xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --prefs "$work/prefs" --scene demo \
    --screenshot "$out" --after-frames 30 "$@" 2>"$work/err.txt" >/dev/null
}

run "$work/idle.png"; rc=$?
check "the demo draws 30 frames under Xvfb (rc $rc)" '[[ $rc -eq 0 ]]' || cat "$work/err.txt" >&2
run "$work/held.png" --input "$root/tests/fixtures/demo_hold_both.json"; rc=$?
check "the demo with both buttons held (rc $rc)" '[[ $rc -eq 0 ]]'

# At 540x960 (half the 1080x1920 reference): the text lines sit at y 515 + 37 n, the bar at
# y 750 with its fill over the left 65 %, the buttons are centred on (125, 865) and (415, 865).
elements=(
  "turning-ship 40 80 170 200 cyan 150"
  "flipping-ship 230 80 310 200 cyan 80"
  "enemy 370 80 500 200 pink 300"
  "masked-reveal 200 250 340 370 pink 150"
  "trail 360 220 480 300 cyan 40"
  "particles 20 230 200 410 bright:200 20"
  "line 30 395 510 465 bright:300 400"
  "bar-fill 85 742 320 758 pink 1500"
  "bar-frame 66 733 474 767 light 300"
)
for n in 0 1 2 3 4 5; do
  y=$((515 + 37 * n))
  elements+=("text-line-$n 30 $((y - 12)) 510 $((y + 12)) light 250")
done
check "every element of the demo is drawn" "python3 '$regions' '$work/idle.png' 540 960 ${elements[*]}"
check "the unfilled part of the bar stays dark" \
  "! python3 '$regions' '$work/idle.png' 540 960 bar-empty 340 745 460 755 pink 1 2>/dev/null"

lit="left-lit 40 780 210 950 bright:500 200 right-lit 330 780 500 950 bright:480 200"
check "both held buttons light up" "python3 '$regions' '$work/held.png' 540 960 $lit"
check "unheld buttons stay dim" "! python3 '$regions' '$work/idle.png' 540 960 left-dim 40 780 210 950 bright:500 1 2>/dev/null"
exit $failed
