#!/usr/bin/env bash
# The mirror stage played alone: a returning player goes straight into it with --start and the
# bot moves the pair apart and together through the rows' gaps. At the first level a careful
# player gets through untouched; the run carries on to the next main sublevel.
set -u
sim=$1
root=$2
# shellcheck source=side_visit.sh
source "$(dirname "$0")/side_visit.sh"
side_visit "$sim" "$root" mirror MIRROR
check "the visit plays at least 8 rows (it played ${obstacles:-none})" '[[ "${obstacles:-0}" -ge 8 ]]'
check "the bot is hardly touched at the first level (${hits:-none} pieces hit)" '[[ "${hits:-99}" -le 2 ]]'
side_visit_goes_on
exit $fail
