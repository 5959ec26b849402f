#!/usr/bin/env bash
# The dodge stage played alone: a returning player goes straight into it with --start and the
# bot plays it as a person would. Its visit line says how it went; the stage plays its rows and
# the run carries on to the next main sublevel.
set -u
sim=$1
root=$2
# shellcheck source=side_visit.sh
source "$(dirname "$0")/side_visit.sh"
side_visit "$sim" "$root" dodge DODGE
check "the visit plays at least 8 rows (it played ${obstacles:-none})" '[[ "${obstacles:-0}" -ge 8 ]]'
side_visit_goes_on

# Every dodge visit of a whole run gets its line (the last visit may still be going on when
# the run stops).
out=$("$sim" --scene Level --prefs "$prefs" --bot --seconds "${BOT_SECONDS:-600}" --seed 3 --dump) \
  || { echo "FAIL: the whole run exits 0" >&2; exit 1; }
log=$(log_of <<<"$out")
visits=$(grep -cE '^bot: level [0-9]+ sublevel [0-9]+ stage 1 ' <<<"$log")
lines=$(grep -c '^bot: left DODGE after' <<<"$log")
check "every dodge visit of a whole run is logged ($visits visits, $lines lines)" \
  '(( visits >= 1 && lines >= visits - 1 && lines <= visits ))'
exit $fail
