#!/usr/bin/env bash
# Layers point down only (app -> game -> base -> engine), and SDL and Emscripten headers
# appear only under engine/platform/.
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
exit $fail
