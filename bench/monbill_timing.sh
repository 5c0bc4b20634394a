#!/usr/bin/env bash
# Whole-process timing of a printed statement run for every customer of a full demo
# (9999 customers, three open items each), next to `cat` of the files the run reads.
# Usage: bench/monbill_timing.sh [build dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
bin=$build/bin
abs() { cd "$(dirname "$1")" && echo "$PWD/$(basename "$1")"; }
monbill=$(abs "$bin/MONBILL")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin/makedemo" "$data" --customers 9999 >/dev/null

# The demo has no open items: give every customer an invoice, a contract charge and a
# payment (record 8224 stays an empty item, as the posting programs leave it).
python3 - "$data" <<'PY'
import struct, sys
d = sys.argv[1]
def mbf_double(v):
    if v == 0:
        return bytes(8)
    bits = struct.unpack("<Q", struct.pack("<d", v))[0]
    sign, exp, mant = bits >> 63, (bits >> 52) & 0x7FF, bits & ((1 << 52) - 1)
    m = (mant << 3) | (sign << 55)
    return m.to_bytes(7, "little") + bytes([exp - 894])
def item(customer_rec, ticket, date, kind, amount):
    r = struct.pack("<h", customer_rec) + b"  " + ticket.ljust(8).encode() + date.encode()
    r += kind.encode() + mbf_double(amount) + b"1 " + bytes(24)
    return r.ljust(64, b" ")
items, links = [b"\x02\x00".ljust(64, b" ")], bytearray(b" " * 512 * 10000)
n = 2
for rec in range(2, 10001):
    slots = []
    for ticket, date, kind, amount in (("A%d" % rec, "11/20/90", "I", 180.5 + rec % 7),
                                       ("C%d" % rec, "01/10/91", "C", 35.0),
                                       ("", "02/01/91", "P", 100.0)):
        if n == 8224:
            items.append(bytes(64))
            n += 1
        items.append(item(rec, ticket, date, kind, amount))
        slots.append(n)
        n += 1
    links[(rec - 1) * 512:(rec - 1) * 512 + 2 * len(slots)] = struct.pack("<%dh" % len(slots), *slots)
items[0] = struct.pack("<hh", 0, 0) + struct.pack("<h", n) + b" " * 6 + bytes(52)
open(d + "/AROPEN.QZD", "wb").write(b"".join(items))
open(d + "/AROLINK.QZD", "wb").write(bytes(links))
PY

# Two unchanged messages, plain paper, every customer, to a printer file.
printf 'N{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}9999{Enter}' >"$data/keys"

# Milliseconds per run (best and median of $runs), in the data folder.
time_it() {
  local label=$1
  shift
  local times=()
  for _ in $(seq "$runs"); do
    rm -f "$data/out.prn"
    local start end
    start=$(date +%s%N)
    (cd "$data" && "$@" >/dev/null 2>&1) || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" '
    { t[NR] = $1 }
    END { printf "%-44s best %8.2f ms   median %8.2f ms\n", label, t[1] / 1000, t[int((NR + 1) / 2)] / 1000 }' |
    tee -a "$data/times"
}

floor_files="CUSTOMER.QZD AROLINK.QZD AROPEN.QZD PRODTABL.QZD STMESS.QZD"
time_it "cat of the files MONBILL reads" cat $floor_files
time_it "MONBILL, 9999 statements to the printer" \
  env FUELDESK_KEYS="$data/keys" FUELDESK_PRINTER="$data/out.prn" "$monbill"

statements=$(tr -cd '\f' <"$data/out.prn" | wc -c)
[ "$statements" -eq 9999 ] || { echo "the run printed $statements statements, not 9999" >&2; exit 1; }
echo "printer output: $(stat -c %s "$data/out.prn") bytes, $statements statements"
awk '/best/ { best[NR] = $(NF - 4) } END { printf "ratio MONBILL / cat (best): %.1f\n", best[2] / best[1] }' "$data/times"
