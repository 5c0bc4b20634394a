#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets into BUILD/corpus/<target>/: the files of
# a generated demo directory cut into the inputs each target takes, the pictures the
# programs print through, and the hand seeds in fuzz/seeds/<target>/.
# Usage: fuzz/make_corpus.sh [fuzz-build-dir]   (default build-fuzz; it holds bin/makedemo)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
out="$build/corpus"
demo="$build/corpus-demo"
rm -rf "$out" "$demo"
"$build/bin/makedemo" "$demo" --customers 40 --install install >/dev/null

targets=(fuzz_mbf fuzz_number_text fuzz_picture fuzz_key_script fuzz_sort_file fuzz_state_tax
         fuzz_messages fuzz_links fuzz_qzdump)
for t in "${targets[@]}"; do
  mkdir -p "$out/$t"
  if [ -d "fuzz/seeds/$t" ]; then cp fuzz/seeds/"$t"/* "$out/$t/"; fi
done

# Cuts FILE into pieces of SIZE bytes as DIR/PREFIX-nnnn, at most COUNT of them.
pieces() {
  local file="$1" size="$2" dir="$3" prefix="$4" count="$5"
  head -c $((size * count)) "$file" | split -b "$size" -a 4 -d - "$dir/$prefix-"
}

# MBF fields of the record files, and the number texts beside them.
for f in CUSTOMER.QZD CUSTANEX.QZD AROPEN.QZD DEGDAYS.QZD PRODTABL.QZD PYOPEN.QZD VENDOR.QZD; do
  pieces "$demo/$f" 64 "$out/fuzz_mbf" "$f" 24
  pieces "$demo/$f" 48 "$out/fuzz_number_text" "$f" 12
done

# Item link records, whole.
pieces "$demo/AROLINK.QZD" 512 "$out/fuzz_links" AROLINK 41

# The sequential files as they are; the state-tax lookup once per state code in it.
cp "$demo/CUSTOMER.SRT" "$out/fuzz_sort_file/"
head -c 200 "$demo/CUSTOMER.SRT" >"$out/fuzz_sort_file/CUSTOMER.head"
cp "$demo/STMESS.QZD" "$out/fuzz_messages/"
n=0
while IFS= read -r code; do
  n=$((n + 1))
  { printf '%s' "$code"; cat "$demo/STATETAX.QZD"; } >"$out/fuzz_state_tax/STATETAX-$n"
done < <(tr -d '"' <"$demo/STATETAX.QZD" | tr ',' '\n' | grep -E '^[A-Z]{2}' | cut -c1-2 | sort -u)

# The key scripts of the help texts (plain text, CR LF) and the pictures of the programs,
# with the bytes for a few items behind (the picture ends at "\" and another byte).
for f in "$demo"/*.HLP; do head -c 400 "$f" >"$out/fuzz_key_script/$(basename "$f")"; done
n=0
while IFS= read -r picture; do
  n=$((n + 1))
  { printf '%s' "$picture"; printf '\\E\001\002\003\004\005\006\007\010\x41\x42\x43\x44\x45\x46\x47\x48\x03'; } \
    >"$out/fuzz_picture/program-$n"
done < <(grep -rhoE 'print_using\("[^"]{1,60}"' programs common lookup | sed -E 's/^print_using\("//; s/"$//' | sort -u)

# qzdump: the first byte picks the name by its place in qzdump's list of names (times
# two; +1 for CSV), the second cuts the file to whole records.
IFS=',' read -r -a names < <(build_names="$("$build/bin/qzdump" --help | sed -n 's/^Known files: //p')";
                              echo "${build_names%%, sort files*}" | tr -d ' ')
names+=(CUSTLIST.SRT)
for i in "${!names[@]}"; do
  name="${names[$i]}"
  src="$demo/$name"
  [ "$name" = CUSTLIST.SRT ] && src="$demo/CUSTOMER.SRT"
  [ -f "$src" ] || continue
  for csv in 0 1; do
    { printf "\\$(printf '%03o' $((i * 2 + csv)))\\001"; head -c 2048 "$src"; } >"$out/fuzz_qzdump/$name-$csv"
  done
done

rm -rf "$demo"
for t in "${targets[@]}"; do echo "$t: $(ls "$out/$t" | wc -l) seeds"; done
