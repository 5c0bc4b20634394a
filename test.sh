#!/usr/bin/env bash
# Builds fueldesk three ways, warnings as errors, and runs the whole test suite on each:
# RelWithDebInfo (build/), Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), and Release at -O3 (build-release/), the build users and packagers make;
# then runs each fuzz target (build-fuzz/, clang) for a few seconds.
# Ends with CTest's summary line of the last run; exits non-zero if anything failed.
set -uo pipefail
cd "$(dirname "$0")"
jobs="$(nproc 2>/dev/null || echo 2)"

scripts/setup.sh build -DFUELDESK_WERROR=ON || exit 1
scripts/setup.sh build-asan -DFUELDESK_WERROR=ON -DFUELDESK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || exit 1
scripts/setup.sh build-release -DFUELDESK_WERROR=ON -DCMAKE_BUILD_TYPE=Release || exit 1
# The fuzz targets only (clang, sanitizers, libFuzzer), each run for a few seconds below.
FUELDESK_BUILD_TARGET=fuzz_targets scripts/setup.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++-16 \
  -DFUELDESK_FUZZ=ON || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/testing/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0

# Runs one build's suite quietly: its summary, and the failures in full.
run_quietly() {
  local dir="$1" title="$2"
  echo "== $title"
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" >"$dir/ctest.log" 2>&1; then
    status=1
    grep -E -A30 'Failed|\*\*\*Failed|Exception' "$dir/ctest.log" | head -n 200
  fi
  tail -n 40 "$dir/ctest.log" | grep -E 'tests passed|tests failed' || true
}

# The installed tree: the Release build installed into a temporary prefix and run from there.
echo "== installed tree (Release)"
bash packaging/installed_test.sh --build build-release || status=1

run_quietly build-asan "sanitizer build (Debug)"
run_quietly build-release "release build (Release)"

echo "== fuzz targets (3 seconds each)"
fuzz/smoke.sh build-fuzz 3 >build-fuzz/smoke.log 2>&1 || { status=1; cat build-fuzz/smoke.log; }
grep -c 'no crash' build-fuzz/smoke.log | sed 's/$/ fuzz targets without a crash/'

echo "== build (RelWithDebInfo)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
exit "$status"
