#!/usr/bin/env bash
# Times headless report and rebuild runs on a full demo data set (9999 customers, a full
# open-item file with a month of payments) against their floor in the same run: `cat` of
# the files the run reads, plus writing and syncing what it writes. Median of $runs runs
# each (after one warm-up), and the ratio run / floor.
# Usage: bench/report_timing.sh [build/bin] [runs] [run...]
#   runs: paylog roster histview nameidx streetix tickent (default all)
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-15}
shift 2 || shift $#
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/makedemo" "$work/data" --customers 9999 >/dev/null
dir="$work/data"  # where the measured run and its floor work
# The demo's month of payments is December 2026.
export FUELDESK_CLOCK="2026-12-31 10:00:00"
now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Nanoseconds of one run of the floor: cat of the read files, then each written file
# (named after "--") copied out and synced on its own.
floor_once() {
  local reads=() writes=() seen=0 i=0
  for f in "$@"; do
    if [ "$f" = "--" ]; then seen=1; elif [ $seen = 0 ]; then reads+=("$f"); else writes+=("$f"); fi
  done
  local t0 t1
  cd "$dir"
  t0=$(now)
  cat "${reads[@]}" >/dev/null
  for f in "${writes[@]}"; do
    i=$((i + 1))
    cat "$f" >"$work/floor.$i"
    sync "$work/floor.$i"
  done
  t1=$(now)
  echo $((t1 - t0))
}

# Nanoseconds of one headless run: program, key script.
run_once() {
  local t0 t1
  rm -f "$work/out.prn"
  restore
  t0=$(now)
  FUELDESK_KEYS="$2" FUELDESK_PRINTER="$work/out.prn" "$bin/$1" 2>/dev/null || true
  t1=$(now)
  echo $((t1 - t0))
}

# A run that writes its data (TICKENT) starts each time from a copy of `$fresh`.
fresh=""
restore() {
  [ -z "$fresh" ] || { rm -rf "$dir" && cp -r "$fresh" "$dir"; }
  cd "$dir"
}

# name, program, keys, read files..., --, written files...
measure() {
  local name=$1 program=$2 keys=$3
  shift 3
  printf '%s' "$keys" >"$work/$name.keys"
  run_once "$program" "$work/$name.keys" >/dev/null
  [ -s "$work/out.prn" ] && cp "$work/out.prn" "$work/$name.prn"
  local r f
  r=$(for _ in $(seq "$runs"); do run_once "$program" "$work/$name.keys"; done | median)
  # The printer output is written by the run: the floor writes it too.
  local extra=()
  [ -s "$work/$name.prn" ] && extra=("$work/$name.prn")
  if [[ " $* " == *" -- "* ]]; then
    f=$(for _ in $(seq "$runs"); do floor_once "$@" "${extra[@]}"; done | median)
  else
    f=$(for _ in $(seq "$runs"); do floor_once "$@" -- "${extra[@]}"; done | median)
  fi
  awk -v n="$name" -v r="$r" -v f="$f" 'BEGIN { printf "%-10s %9.1f ms  floor %7.1f ms  %6.2f x\n", n, r / 1e6, f / 1e6, r / f }'
}

wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(paylog roster histview nameidx streetix tickent)
customer_files=(CONTROL.QZD CUSTOMER.QZD CUSTANEX.QZD)
for w in "${wanted[@]}"; do
  case $w in
    paylog)
      measure paylog PAYLOG 'P{Enter}12/31/26{Enter}N{Enter}S{Enter}END{Enter}' \
        "${customer_files[@]}" AROPEN.QZD AROLINK.QZD ;;
    roster)
      measure roster ROSTER '2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}0{Enter}' \
        "${customer_files[@]}" ;;
    histview)
      keys='P{Enter}'
      for n in $(seq 1 1000); do keys+="$n{Enter}{Enter}P{Enter}"; done
      measure histview HISTVIEW "${keys}END{Enter}" "${customer_files[@]}" AROPEN.QZD AROLINK.QZD ;;
    nameidx)
      measure nameidx NAMEIDX '' "${customer_files[@]}" -- CUSNAME.QZD ;;
    streetix)
      measure streetix STREETIX '' "${customer_files[@]}" -- CUSADDR.QZD ;;
    tickent)
      # 1,000 tickets, one for each of customers 1-1000, on an item file emptied for them.
      "$bin/makedemo" "$work/tickets" --customers 1000 >/dev/null
      ( cd "$work/tickets"
        head -c 64 AROPEN.QZD >items && printf '\002\000' | dd of=items bs=1 seek=4 conv=notrunc status=none
        mv items AROPEN.QZD
        links=$(stat -c %s AROLINK.QZD) && truncate -s 0 AROLINK.QZD && truncate -s "$links" AROLINK.QZD )
      keys=''
      for n in $(seq 1 1000); do keys+="$n{Enter}{Enter}{Enter}100{Enter}{Enter}7{Enter}1.5{Enter}{Enter}{Enter}{Enter}"; done
      fresh="$work/tickets"
      dir="$work/tickets.run"
      measure tickent TICKENT "${keys}END{Enter}" "${customer_files[@]}" CUSTID.QZD AROPEN.QZD AROLINK.QZD \
        -- AROPEN.QZD AROLINK.QZD CUSTOMER.QZD CUSTANEX.QZD
      fresh=""
      dir="$work/data" ;;
    *) echo "unknown run $w" >&2; exit 2 ;;
  esac
done
