#!/usr/bin/env bash
# Instructions from exec to a program's first prompt (a headless run with no keys, on a
# full demo data set), counted by callgrind, against /bin/true: the steady figure of the
# start-up rows of bench_ratios when the machine is busy and timings wander.
#
#   bench/startup_instructions.sh [BIN_DIR] [PROGRAM...]   (default: HUBMENU OVERDUE TICKENT)
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
shift || true
(($#)) || set -- HUBMENU OVERDUE TICKENT
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FUELDESK_CLOCK='2026-12-31 22:00:00'
"$bin/makedemo" "$work/data" --customers 9999 >/dev/null
: >"$work/keys"
count() {
  (cd "$work/data" && FUELDESK_KEYS=$work/keys FUELDESK_SCREEN=$work/screen FUELDESK_PRINTER=$work/print.out \
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : //p' || true)
}
truth=$(count /bin/true)
printf '%-10s %12s\n' /bin/true "$truth"
for p in "$@"; do
  n=$(count "$bin/$p")
  printf '%-10s %12s %7.2f x\n' "$p" "$n" "$(bc -l <<<"$n / $truth" 2>/dev/null || echo 0)"
done
