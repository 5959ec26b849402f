#!/usr/bin/env bash
# Layers point down only (app -> game -> base -> engine), engine/data stands on engine/core,
# rooms inside game/ likewise (below), and SDL and Emscripten headers appear only under engine/platform/.
set -uo pipefail
cd "$(dirname "$0")/.."
fail=0
report() { echo "layer check: $1" >&2; fail=1; }

hits=$(grep -rnE '#include\s*[<"](SDL|emscripten)' engine base game app tests bench --include='*.h' --include='*.cpp' 2>/dev/null \
  | grep -v '^engine/platform/' || true)
[[ -n "$hits" ]] && report "platform headers outside engine/platform/:"$'\n'"$hits"

check() {  # folder, forbidden include prefixes...
  local dir=$1; shift
  for up in "$@"; do
    hits=$(grep -rnE "#include\s*\"$up/" "$dir" --include='*.h' --include='*.cpp' 2>/dev/null || true)
    [[ -n "$hits" ]] && report "$dir includes $up/:"$'\n'"$hits"
  done
}
check engine base game app
check base game app
check game app
# Inside the engine, data binding stands on the scene objects: engine/data includes engine/core,
# never the other way round (the data layer's Catalog hands the scene manager its files).
check engine/core engine/data

# Rooms inside game/ have an order too: config -> flow -> stages -> main, enemies, side,
# background -> ui, social -> dev. A room includes only rooms of its own rank or below; where
# gameplay must tell the UI something it raises one of the hub's events (game/flow/GameEvents.h).
room_rank() {
  case $1 in
    config) echo 0 ;;
    flow) echo 1 ;;
    stages) echo 2 ;;
    main | enemies | side | background) echo 3 ;;
    ui | social) echo 4 ;;
    dev) echo 5 ;;
    *) echo "" ;;
  esac
}
# Crossings still to be taken out, one "file -> room" a line. A new crossing fails the check.
known_crossings=$(grep -vE '^\s*(#|$)' scripts/room-crossings.txt 2>/dev/null || true)
while IFS=: read -r file _ line; do
  from=${file#game/}; from=${from%%/*}
  to=$(sed -nE 's|.*#include\s*"game/([a-z]+)/.*|\1|p' <<<"$line")
  from_rank=$(room_rank "$from"); to_rank=$(room_rank "$to")
  [[ -z $from_rank || -z $to_rank ]] && continue
  (( to_rank <= from_rank )) && continue
  grep -qxF "$file -> $to" <<<"$known_crossings" && continue
  report "$file (room $from) includes the higher room $to: $line"
done < <(grep -rnE '#include\s*"game/[a-z]+/' game --include='*.h' --include='*.cpp' 2>/dev/null)
exit $fail
