#!/usr/bin/env bash
# The long fuzz run: each target in turn for RUNS inputs (default ten million), spread
# over JOBS processes (default every core) sharing one corpus, started from the seed
# corpus. Prints per target the inputs run, the wall time, the inputs per second and
# whether anything was found; exits non-zero when a target crashed, hung or broke an
# invariant (its input is in build-fuzz/fuzz-long/artifacts/).
# Usage: bench/fuzz_long.sh [fuzz-build-dir] [target...]
#   env RUNS=10000000 JOBS=$(nproc)
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
shift || true
runs="${RUNS:-10000000}"
jobs="${JOBS:-$(nproc)}"
# Many sanitized processes at once: a smaller quarantine keeps each one's memory down.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32}"
source fuzz/targets.sh
[ "$#" -gt 0 ] && fuzz_targets=("$@")
[ -x "$build/fuzz/fuzz_mbf" ] || { echo "build the fuzz targets first (see test.sh)"; exit 2; }
fuzz/make_corpus.sh "$build" >/dev/null || exit 1
work="$build/fuzz-long"
mkdir -p "$work/artifacts"
per_job=$(((runs + jobs - 1) / jobs))
status=0
printf '%-18s %12s %8s %12s  %s\n' target inputs seconds inputs/s result
for t in "${fuzz_targets[@]}"; do
  rm -rf "${work:?}/$t" "$work/$t".*.log
  cp -r "$build/corpus/$t" "$work/$t"
  start=$(date +%s.%N)
  pids=()
  for ((j = 0; j < jobs; j++)); do
    # shellcheck disable=SC2046
    "$build/fuzz/$t" $(fuzz_options "$t" "$work/artifacts") -runs="$per_job" -seed=$((j + 1)) "$work/$t" \
      >"$work/$t.$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  end=$(date +%s.%N)
  total=$(cat "$work/$t".*.log | awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  rate=$(awk -v n="$total" -v s="$seconds" 'BEGIN { printf "%d", n / (s > 0 ? s : 1) }')
  result="no crash, no hang"
  if ((failed)); then
    status=1
    found="$(grep -h -m1 -E 'ERROR|runtime error|invariant broken|timeout' "$work/$t".*.log | head -n 1)"
    # Without a report the process was killed from outside, most often for memory.
    result="FAILED: ${found:-a process was killed (see $work/$t.*.log)}"
  fi
  printf '%-18s %12s %8s %12s  %s\n' "$t" "$total" "$seconds" "$rate" "$result"
done
exit "$status"
