#!/usr/bin/env bash
# Runs every fuzz target for a few seconds (all at once) from its seed corpus; fails
# when one finds a crash, a sanitizer report or a hang.
# Usage: fuzz/smoke.sh [fuzz-build-dir] [seconds]   (defaults build-fuzz, 3)
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
seconds="${2:-3}"
source fuzz/targets.sh
fuzz/make_corpus.sh "$build" >/dev/null || exit 1
work="$build/fuzz-smoke"
rm -rf "$work"
mkdir -p "$work/artifacts"
declare -A pids
for t in "${fuzz_targets[@]}"; do
  cp -r "$build/corpus/$t" "$work/$t"
  # shellcheck disable=SC2046
  "$build/fuzz/$t" $(fuzz_options "$t" "$work/artifacts") -max_total_time="$seconds" "$work/$t" \
    >"$work/$t.log" 2>&1 &
  pids[$t]=$!
done
status=0
for t in "${fuzz_targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")"
    echo "$t: ${runs:-?} inputs, no crash"
  else
    status=1
    echo "$t: FAILED (log $work/$t.log)"
    grep -E -B2 -A25 'ERROR|runtime error|invariant broken|deadly signal|timeout' "$work/$t.log" | head -n 60
  fi
done
ls "$work/artifacts" | grep -q . && { echo "crash inputs: $work/artifacts"; status=1; }
exit "$status"
