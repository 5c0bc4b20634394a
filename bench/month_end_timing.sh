#!/usr/bin/env bash
# Times whole headless month-end runs on a full demo ledger (9999 customers, a full
# open-item file) against their floor: reading the files the run reads with `cat`, and
# writing what it wrote (the printer output, a rewritten annex, sort files) with `cat`
# and one sync per written file. Best of $runs runs each, and the ratio run / floor.
# Usage: bench/month_end_timing.sh [build/bin] [runs]
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-3}
bin=$(cd "$bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/makedemo" "$work/data" --customers 9999 >/dev/null
cd "$work/data"
d=$(date +%m/%d/%y)
now() { date +%s%N; }

# Seconds of the floor: `cat` of the files read, then each written file copied out and
# synced on its own.
floor() {  # read files..., --, written files...
  local reads=() writes=() seen=0
  for f in "$@"; do
    if [ "$f" = "--" ]; then seen=1; elif [ $seen = 0 ]; then reads+=("$f"); else writes+=("$f"); fi
  done
  local best=""
  for _ in $(seq "$runs"); do
    rm -f "$work"/floor.*
    sync
    local t0 t1 i=0
    t0=$(now)
    cat "${reads[@]}" >/dev/null
    for f in "${writes[@]}"; do
      i=$((i + 1))
      cat "$f" >"$work/floor.$i"
      sync "$work/floor.$i"
    done
    t1=$(now)
    local t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  rm -f "$work"/floor.*
  echo "$best"
}

# Nanoseconds of the best whole run of a program; its printer output is left in print.out.
run() {  # program, keys
  printf '%s' "$2" >"$work/keys"
  local best=""
  for _ in $(seq "$runs"); do
    rm -f "$work/print.out"
    sync
    local t0 t1
    t0=$(now)
    FUELDESK_KEYS="$work/keys" FUELDESK_PRINTER="$work/print.out" "$bin/$1" 2>/dev/null || true
    t1=$(now)
    local t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

report() {  # label, run ns, floor ns
  awk -v l="$1" -v r="$2" -v f="$3" 'BEGIN {
    printf "%-30s %8.3f s   floor %8.3f s   ratio %5.1f\n", l, r / 1e9, f / 1e9, r / f }'
}

items="AROLINK.QZD AROPEN.QZD CUSTOMER.QZD CUSTANEX.QZD"

t=$(run OVERDUE "$d{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}")
report "OVERDUE summary to printer" "$t" "$(floor $items -- CUSTANEX.QZD "$work/print.out")"
t=$(run OVERDUE "$d{Enter}P{Enter}N{Enter}{Enter}9999{Enter}D{Enter}")
report "OVERDUE detail to printer" "$t" "$(floor $items -- CUSTANEX.QZD "$work/print.out")"
echo "  detail printer output: $(stat -c %s "$work/print.out") bytes"

# Two unchanged messages, plain paper, every customer.
t=$(run MONBILL "N{Enter}N{Enter}$d{Enter}P{Enter}Y{Enter}N{Enter}N{Enter}1{Enter}9999{Enter}")
report "MONBILL all to printer" "$t" \
  "$(floor CUSTOMER.QZD AROLINK.QZD AROPEN.QZD PRODTABL.QZD STMESS.QZD -- STMESS.QZD "$work/print.out")"
statements=$(tr -cd '\f' <"$work/print.out" | wc -c)
# A run that printed nothing (a changed question, a failure) has no time worth showing.
[ "$statements" -gt 0 ] || { echo "MONBILL printed no statement" >&2; exit 1; }
echo "  statements: $statements, $(stat -c %s "$work/print.out") bytes"

# The sort runs in passes of 3000 keys; the merge of the part files completes it.
sort_run() {  # name, keys
  printf '%s' "$2" >"$work/keys"
  local best=""
  for _ in $(seq "$runs"); do
    sync
    local t0 t1
    t0=$(now)
    FUELDESK_KEYS="$work/keys" "$bin/KEYORDER" 2>/dev/null || true
    [ -f MRGCON ] && { FUELDESK_KEYS=/dev/null "$bin/JOINCLT" 2>/dev/null || true; }
    t1=$(now)
    local t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
for sort_job in "BYNAME|1{Enter}{Enter}0{Enter}|KEYORDER by name" \
            "BYZIP|7{Enter}{Enter}1{Enter}{Enter}0{Enter}|KEYORDER by ZIP + name"; do
  IFS='|' read -r name keys label <<<"$sort_job"
  t=$(sort_run "$name" "$name{Enter}$keys")
  # A sort of several passes writes each part, MRGCON, then the merged file (reading the
  # parts back); the floor does the same.
  lines=$(wc -l <"$name.SRT")
  passes=$(((lines + 2999) / 3000))
  parts=()
  for p in $(seq "$passes"); do
    head -n $((p * 3000)) "$name.SRT" | tail -n +$(((p - 1) * 3000 + 1)) >"$work/$name.S0$p"
    parts+=("$work/$name.S0$p")
  done
  f1=$(floor CUSTOMER.QZD CUSTANEX.QZD -- "${parts[@]}")
  f2=$(floor "${parts[@]}" -- "$name.SRT")
  report "$label" "$t" $((f1 + f2))
  rm -f "${parts[@]}"
done
