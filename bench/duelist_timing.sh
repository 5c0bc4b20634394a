#!/usr/bin/env bash
# Times the headless due list on a full demo (9999 customers, a season of degree days):
# DUELIST from start to its chain back to the menu, the list written to a file, best of
# $runs runs. The goal is 50 ms; nothing asserts it.
# Usage: bench/duelist_timing.sh [build/bin] [runs]
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-5}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/makedemo" "$work/data" --customers 9999 >/dev/null
cd "$work/data"
now() { date +%s%N; }
best() {  # keys file, label
  local b=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(now)
    FUELDESK_KEYS="$1" "$bin/DUELIST" 2>/dev/null || true
    t1=$(now)
    local ms=$(((t1 - t0) / 1000000))
    if [ -z "$b" ] || [ "$ms" -lt "$b" ]; then b=$ms; fi
  done
  printf '%-36s %5d ms\n' "$2" "$b"
}
d=$(date -d '+7 days' +%m/%d/%y)
printf '1{Enter}%s{Enter}F{Enter}DUE.TXT{Enter}N{Enter}N{Enter}0{Enter}' "$d" > ../due.keys
printf '1{Enter}%s{Enter}F{Enter}DUE.TXT{Enter}Y{Enter}{Enter}N{Enter}0{Enter}' "$d" > ../sorted.keys
printf '2{Enter}F{Enter}KCHECK.TXT{Enter}0{Enter}' > ../kcheck.keys
printf '0{Enter}' > ../menu.keys
best ../menu.keys "start and leave (the floor)"
best ../due.keys "due list, a week ahead, to a file"
best ../sorted.keys "due list in CUSTOMER.SRT order"
best ../kcheck.keys "K-factor check to a file"
echo "$(grep -c '' DUE.TXT) lines in the due list"
