#!/usr/bin/env bash
# The desktop program as a player starts it: a real window under Xvfb draws the scene, the
# same pixels come out without any display (--offscreen), the playfield keeps its shape in a
# wide window, and bad starts stop with status 2 and one line saying why.
#   desktop_smoke.sh <velmaric binary> <source root>
set -u
app=$1
root=$2
fixtures="$root/tests/fixtures/desktop"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# Every run keeps its preferences here, away from the real user data folder.
prefs=(--prefs "$work/prefs")
passed=0
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; passed=$((passed + 1)); else echo "FAIL: $1" >&2; failed=$((failed + 1)); return 1; fi
}

# Checks a PNG: its size, then "x y r g b" probes (pixels from the top left) within 3 levels.
png_matches() {  # file width height [x y r g b]...
  local file=$1 width=$2 height=$3 args=()
  shift 3
  while [[ $# -ge 5 ]]; do args+=(@ "$1" "$2" "$3" "$4" "$5"); shift 5; done
  python3 "$root/tests/scenarios/png_regions.py" "$file" "$width" "$height" "${args[@]}"
}

bg="16 32 64"
red="224 32 32"
green="32 192 64"
yellow="240 208 32"
# The fixture at 540x960: camera half-height 5 units, so 96 pixels a unit; the red square's
# centre sits at (126, 240) and the green one's at (414, 720), each 192 pixels wide. Over them
# the UI canvas (1080 wide) lays a bar 200 units high along the bottom: 100 pixels here.
probes_1x="5 5 $bg 535 5 $bg 126 240 $red 40 150 $red 215 330 $red 270 480 $bg 414 720 $green 325 630 $green"
probes_1x+=" 505 810 $green 126 720 $bg 270 850 $bg 5 955 $yellow 535 865 $yellow"

if ! command -v xvfb-run >/dev/null; then
  echo "FAIL: xvfb-run is missing (Debian packages xvfb and xauth; make deps installs them)" >&2
  exit 1
fi

err=$(timeout 120 xvfb-run -a -s "-screen 0 1080x1920x24" "$app" "${prefs[@]}" --scene "$fixtures/colours.json" \
        --screenshot "$work/window.png" --after-frames 30 2>&1 >/dev/null); rc=$?
check "a window under Xvfb draws 30 frames and exits 0 (rc $rc)" '[[ $rc -eq 0 ]]'
check "it ran in a real X11 window, not a fallback" '[[ "$err" == *", x11, "* ]]'
check "the screenshot is the 540x960 playfield with the scene's colours where they belong" \
  'png_matches "$work/window.png" 540 960 $probes_1x'

timeout 120 "$app" "${prefs[@]}" --offscreen --scene "$fixtures/colours.json" --screenshot "$work/offscreen.png" \
  --after-frames 30 2>/dev/null; rc=$?
check "--offscreen runs with no display (rc $rc)" '[[ $rc -eq 0 ]]'
check "--offscreen gives exactly the window's picture" 'cmp -s "$work/offscreen.png" "$work/window.png"'

# With no audio driver chosen SDL probes the machine's own (ALSA here, with no card on CI): the
# player reads one line of the game's about it, not the library's probing.
env -u SDL_AUDIODRIVER timeout 120 "$app" "${prefs[@]}" --offscreen --scene "$fixtures/colours.json" \
  --screenshot "$work/probe.png" --after-frames 2 >"$work/probe.log" 2>&1; rc=$?
check "a start that probes for audio runs (rc $rc)" '[[ $rc -eq 0 ]]'
check "audio probing says one line of its own" \
  '[[ $(grep -c "audio" "$work/probe.log") -eq 1 ]] && ! grep -q "ALSA lib" "$work/probe.log"'

# 800x960 is wider than a phone: the playfield is letterboxed to 720x960, twice that at --scale 2,
# and the screenshot shows the whole window as the player sees it, black bars included.
timeout 120 xvfb-run -a -s "-screen 0 1080x1920x24" "$app" "${prefs[@]}" --scene "$fixtures/colours.json" --size 800x960 \
  --screenshot "$work/wide.png" --after-frames 5 --scale 2 2>/dev/null; rc=$?
check "a wide window at --scale 2 (rc $rc)" '[[ $rc -eq 0 ]]'
# 192 pixels a unit now, 80 pixels of bar on either side: the red centre at (512, 480), the
# green one at (1088, 1440); the bar is 1440/1080 * 200 = 267 pixels high.
black="0 0 0"
probes_wide="5 5 $black 1595 1915 $black 85 5 $bg 512 480 $red 330 300 $red 694 662 $red"
probes_wide+=" 1088 1440 $green 800 960 $bg 800 1640 $bg 85 1915 $yellow 1515 1660 $yellow"
check "its screenshot is the 1600x1920 window with the playfield between bars" 'png_matches "$work/wide.png" 1600 1920 $probes_wide'

expect_exit2() {  # name, expected message fragment, command...
  local name=$1 fragment=$2
  shift 2
  local out rc
  out=$(timeout 60 "$@" 2>&1 >/dev/null); rc=$?
  # On a failure, show what the program said (without the sound library's chatter).
  check "$name exits 2 (rc $rc)" '[[ $rc -eq 2 ]]' || { printf '%s\n' "$out" | grep -v '^ALSA' >&2; }
  check "$name says '$fragment' in one line" \
    '[[ "$out" == *"$fragment"* && $(printf "%s\n" "$out" | grep -c "^velmaric: ") -eq 1 ]]'
}
expect_exit2 "no display" "velmaric: no display found (set DISPLAY, or use --offscreen)" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$app" "${prefs[@]}" --scene "$fixtures/colours.json"
expect_exit2 "a video driver without GL" "cannot create an OpenGL ES 2.0 or OpenGL 2.1 context" \
  env SDL_VIDEODRIVER=dummy "$app" "${prefs[@]}" --offscreen --scene "$fixtures/colours.json"
expect_exit2 "a broken scene" "broken_colour.json: /objects/0/components/0/backgroundColor: expected" \
  "$app" "${prefs[@]}" --offscreen --scene "$fixtures/broken_colour.json"
expect_exit2 "a missing scene" "nope.json: cannot open file" "$app" "${prefs[@]}" --offscreen --scene "$fixtures/nope.json"
expect_exit2 "a bad scale" "--scale: expected 1, 2, 3 or 4, got '5'" \
  "$app" --offscreen --screenshot "$work/x.png" --scale 5
expect_exit2 "an unknown option" "unknown option '--fast'" "$app" --fast

out=$(timeout 60 "$app" "${prefs[@]}" --offscreen --scene "$fixtures/colours.json" --screenshot "$work/no/such/dir/x.png" \
        --after-frames 1 2>&1 >/dev/null); rc=$?
check "a screenshot that cannot be written fails with status 1 and names the file" \
  '[[ $rc -eq 1 && "$out" == *"no/such/dir/x.png"* ]]'

echo "desktop smoke: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
