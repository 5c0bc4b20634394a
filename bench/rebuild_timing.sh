#!/usr/bin/env bash
# Whole-process timing of the link rebuild utilities on 9999 customers, next to `cat`
# of the files they read and write. Usage: bench/rebuild_timing.sh [build dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
bin=$build/bin
bench=$bin/ledger_bench
[ -x "$bench" ] || bench=$build/bench/ledger_bench
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bench" --write-data "$data"
: >"$data/keys"

# Milliseconds per run of a command (best and median of $runs), run in the data folder.
time_it() {
  local label=$1
  shift
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    (cd "$data" && "$@" >/dev/null 2>&1) || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" '
    { t[NR] = $1 }
    END { printf "%-34s best %7.2f ms   median %7.2f ms\n", label, t[1] / 1000, t[int((NR + 1) / 2)] / 1000 }'
}

abs() { cd "$(dirname "$1")" && echo "$PWD/$(basename "$1")"; }
nameidx=$(abs "$bin/NAMEIDX")
streetix=$(abs "$bin/STREETIX")

if [ -x "$bin/CAREMENU" ]; then
  # A program that starts, draws its menu and finds no key: the cost of starting one.
  time_it "CAREMENU start (no keys)" env FUELDESK_KEYS="$data/keys" "$(abs "$bin/CAREMENU")"
fi
echo "9999 customers: CUSTOMER.QZD $(stat -c %s "$data/CUSTOMER.QZD") bytes"
time_it "cat CUSTOMER.QZD" cat CUSTOMER.QZD
time_it "cat CUSTOMER.QZD CUSNAME.QZD" cat CUSTOMER.QZD CUSNAME.QZD
time_it "NAMEIDX (headless)" env FUELDESK_KEYS="$data/keys" "$nameidx"
time_it "cat CUSTOMER.QZD CUSADDR.QZD" cat CUSTOMER.QZD CUSADDR.QZD
time_it "STREETIX (headless)" env FUELDESK_KEYS="$data/keys" "$streetix"
# Both links hold the header and one entry per customer.
for f in CUSNAME.QZD CUSADDR.QZD; do
  size=$(stat -c %s "$data/$f")
  [ "$size" -eq $(((9999 + 1) * 32)) ] || { echo "$f has $size bytes: a run failed" >&2; exit 1; }
done
