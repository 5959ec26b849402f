# Sourced by the side-stage scenarios: plays one side stage alone and reads its visit line.
#   side_visit <velmaric-sim> <source root> <stage name> <STAGE NAME>
# Leaves $prefs (a returning player's save), $out (the dump), $log (its log lines), $line (the
# visit line) and $obstacles, $coins, $hits; check NAME CONDITION records a failure in $fail.
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }
log_of() { python3 -c 'import json,sys; print("\n".join(l["text"] for l in json.load(sys.stdin)["log"]))'; }

side_visit() {
  local sim=$1 root=$2 stage=$3 upper=$4
  prefs=$(mktemp -d)
  trap 'rm -rf "$prefs"' EXIT
  cp "$root/tests/fixtures/prefs/veteran/prefs.json" "$prefs/prefs.json"
  out=$("$sim" --scene Level --prefs "$prefs" --start "1:$stage" --bot --seconds 60 --seed 5 --dump) \
    || { echo "FAIL: the $stage run exits 0" >&2; exit 1; }
  log=$(log_of <<<"$out")
  printf '%s\n' "$log" | grep -E '^(bot|start):' | head -20
  line=$(grep -m1 "^bot: left $upper after" <<<"$log")
  local form="^bot: left $upper after [0-9]+\.[0-9] s: [0-9]+ obstacles, [0-9]+ coins taken, [0-9]+ pieces hit\$"
  check "the visit is logged in its one form" '[[ "$line" =~ $form ]]'
  obstacles=$(sed -E 's/.*: ([0-9]+) obstacles.*/\1/' <<<"$line")
  coins=$(sed -E 's/.* ([0-9]+) coins taken.*/\1/' <<<"$line")
  hits=$(sed -E 's/.* ([0-9]+) pieces hit$/\1/' <<<"$line")
}

# The checks every side stage's scenario ends with.
side_visit_goes_on() {
  check "the run goes on to the next main sublevel" 'grep -q "^bot: level 0 sublevel 1 stage 0" <<<"$log"'
  check "no error was logged" 'python3 -c "import json,sys; sys.exit(any(l[\"level\"]==\"error\" for l in json.load(sys.stdin)[\"log\"]))" <<<"$out"'
}
