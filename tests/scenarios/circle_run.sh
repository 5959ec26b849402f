#!/usr/bin/env bash
# The circle stage played alone: a returning player goes straight into it with --start and the
# bot turns the field to bring gaps over the ship. Its visit line counts saws, not rings; at the
# first level the gaps are wide enough that a careful player is hardly touched; the run carries
# on to the next main sublevel.
set -u
sim=$1
root=$2
# shellcheck source=side_visit.sh
source "$(dirname "$0")/side_visit.sh"
side_visit "$sim" "$root" circle CIRCLE
check "the visit flies at least 16 saws (it flew ${obstacles:-none})" '[[ "${obstacles:-0}" -ge 16 ]]'
check "the bot takes coins from the gaps (${coins:-none})" '[[ "${coins:-0}" -ge 1 ]]'
check "the bot is hardly touched at the first level (${hits:-none} pieces hit)" '[[ "${hits:-99}" -le 3 ]]'
side_visit_goes_on
exit $fail
