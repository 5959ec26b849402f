#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for a bounded time, in parallel (at most FUZZ_JOBS at
# once), each from its corpus in build/fuzz/corpus/<target> (kept between runs) plus the shipped
# data and the regression inputs as seeds. A finding stops nothing else but fails the run; its
# input lands in build/fuzz/findings/ (copy it to tests/fuzz/regressions/<target>/ once fixed).
#   scripts/fuzz.sh [seconds per target, default 60]
set -u
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
jobs=${FUZZ_JOBS:-6}
bin=build/fuzz/tests/fuzz
mkdir -p build/fuzz/corpus build/fuzz/findings build/fuzz/logs
targets=(save_record scene prefab config audio_recipe input_script)

run() {  # target
  local t=$1
  mkdir -p "build/fuzz/corpus/$t"
  # libFuzzer reads seeds from folders: the seed files, named by their content, in one.
  local seeds="build/fuzz/seeds/$t" f
  rm -rf "$seeds" && mkdir -p "$seeds"
  # shellcheck disable=SC2046  # the seed list is space-separated paths without spaces
  find $(cat "$bin/$t.seeds") -type f | while read -r f; do
    cp "$f" "$seeds/$(sha1sum <"$f" | cut -c1-16)"
  done
  "$bin/${t}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/${t}-" \
    "build/fuzz/corpus/$t" "$seeds" >"build/fuzz/logs/$t.log" 2>&1
}

pids=()
running=0
for t in "${targets[@]}"; do
  run "$t" &
  pids+=("$!")
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then wait -n; running=$((running - 1)); fi
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FINDING; failed=1; fi
  log="build/fuzz/logs/$t.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  printf '%-14s %-8s %10s executions  %s  corpus %s\n' "$t" "$status" "${execs:-?}" "${cov:-?}" \
    "$(find "build/fuzz/corpus/$t" -type f | wc -l)"
  if [[ $status != ok ]]; then grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -5 >&2; fi
done
[[ $failed -eq 0 ]] || { echo "fuzz: findings in build/fuzz/findings (logs in build/fuzz/logs)" >&2; exit 1; }
echo "fuzz: no finding in ${seconds}s per target"
