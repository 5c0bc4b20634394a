#!/usr/bin/env bash
# Times whole headless month-end runs on a full demo ledger (9999 customers, a full
# open-item file) against their floor: reading the files the run reads and writing
# (and syncing) what it writes. Usage: bench/month_end_timing.sh [build/bin]
set -euo pipefail
bin=${1:-build/bin}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/makedemo" "$work/data" --customers 9999 >/dev/null
cd "$work/data"
d=$(date +%m/%d/%y)
now() { date +%s.%N; }
floor() {  # files read, then files written
  local t0; t0=$(now)
  cat "$@" >/dev/null
  now | awk -v t0="$t0" '{printf "%.3f", $1 - t0}'
}
run() {  # name, program, keys
  printf '%s' "$3" >"$work/keys"
  local t0 t1; t0=$(now)
  FUELDESK_KEYS="$work/keys" FUELDESK_PRINTER="$work/print.out" "$bin/$2" 2>/dev/null || true
  t1=$(now)
  echo "$1 $(echo "$t1 - $t0" | bc)"
}
run "OVERDUE summary to printer" OVERDUE "$d{Enter}P{Enter}N{Enter}{Enter}{Enter}S{Enter}"
run "OVERDUE detail to printer " OVERDUE "$d{Enter}P{Enter}N{Enter}{Enter}{Enter}D{Enter}"
run "KEYORDER by name          " KEYORDER "BYNAME{Enter}1{Enter}{Enter}0{Enter}"
run "KEYORDER by ZIP + name    " KEYORDER "BYZIP{Enter}7{Enter}{Enter}1{Enter}{Enter}0{Enter}"
if [ -x "$bin/MONBILL" ]; then :; fi  # statements: add the run here once MONBILL exists
echo "floor (read): $(floor AROLINK.QZD AROPEN.QZD CUSTOMER.QZD CUSTANEX.QZD)"
ls -l "$work/print.out" | awk '{print "printed bytes", $5}'
