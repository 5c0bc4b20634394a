#!/usr/bin/env bash
# Builds fueldesk and runs the whole test suite twice: as built, and built again with
# AddressSanitizer and UndefinedBehaviorSanitizer. Ends with CTest's summary line.
set -uo pipefail
cd "$(dirname "$0")"
jobs="$(nproc 2>/dev/null || echo 2)"

scripts/setup.sh build || exit 1
scripts/setup.sh build-asan -DFUELDESK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== sanitizer build"
ctest --test-dir build-asan --output-on-failure -j "$jobs" >build-asan/ctest.log 2>&1 || status=1
tail -n 40 build-asan/ctest.log | grep -E 'tests passed|tests failed|Failed|\*\*\*' || true
if [ "$status" -ne 0 ]; then
  grep -E -A30 'Failed|\*\*\*Failed|Exception' build-asan/ctest.log | head -n 200
fi

echo "== release build"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
exit "$status"
