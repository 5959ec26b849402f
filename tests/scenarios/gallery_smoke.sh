#!/usr/bin/env bash
# The enemy gallery: every template under data/prefabs/enemies spawns alone through the main
# stage, in front of the ship, and is drawn where it stands; nothing else shows up on the field.
#   gallery_smoke.sh <velmaric-sim binary> <source root>
set -u
sim=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
regions="$root/tests/scenarios/png_regions.py"
failed=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failed=1; fi; }

# The gallery stands the enemy at (5.4, 7.5) world units: pixel (540, 1170) of the 1080x1920
# screenshot. The ship sits at (540, 1680). The background sums to under 100 per pixel.
around_enemy="enemy 340 970 740 1370 bright:300 150"
ship="ship 470 1600 610 1760 cyan 150"
upper_field="upper-field 0 0 1080 600 bright:300 1"

# Every kind, and a very damaged look, in one run: each is shown in a freshly loaded gallery
# scene from the same seed for the same frames, so every picture is the one a run of its own
# would draw. The gallery has the bullet pool, so shooters fire; 1.5 s is before the first shot
# of any kind (the shortest cooldown in data/config/level.json is 1.8 s).
kinds=()
for file in "$root"/data/prefabs/enemies/*.json; do kinds+=("$(basename "$file" .json)"); done
check "the gallery found templates to show" '[[ ${#kinds[@]} -gt 0 ]]'
list=$(IFS=,; echo "${kinds[*]},heavy_armored:broken")
"$sim" --gallery "$list" --seconds 1.5 --screenshot "$work/shots" >/dev/null 2>"$work/err.txt"
rc=$?
check "the gallery runs every kind (rc $rc)" '[[ $rc -eq 0 ]]' || cat "$work/err.txt" >&2

for kind in "${kinds[@]}"; do
  shot="$work/shots/$kind.png"
  check "$kind: drawn where it stands, in front of the ship" \
    "python3 '$regions' '$shot' 1080 1920 $around_enemy $ship"
  check "$kind: nothing else on the upper field" \
    "[[ -f '$shot' ]] && ! python3 '$regions' '$shot' 1080 1920 $upper_field 2>/dev/null"
done

check "a very damaged look draws too" \
  "python3 '$regions' '$work/shots/heavy_armored-broken.png' 1080 1920 $around_enemy"

err=$("$sim" --gallery no_such_kind --frames 1 2>&1 >/dev/null)
rc=$?
check "an unknown kind exits 2 naming its template" \
  '[[ $rc -eq 2 && "$err" == *"prefabs/enemies/no_such_kind.json"* ]]'
exit $failed
