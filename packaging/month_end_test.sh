#!/usr/bin/env bash
# The month-end example (packaging/examples) on a demo directory, through the fueldesk
# command in BIN_DIR: both steps end as the key scripts mean them to (exit 0), the
# ageing summary and a statement for each customer it lists are printed, and a failing
# step shows in the exit status.
#
#   month_end_test.sh BIN_DIR SCRATCH_DIR [EXAMPLES_DIR]
set -u
bin=$(cd "$1" && pwd) || exit 1
scratch=$2
examples=${3:-$(cd "$(dirname "$0")/examples" && pwd)}
work=$scratch/month_end
rm -rf "$work" && mkdir -p "$work" || exit 1
export PATH="$bin:$PATH"
unset FUELDESK_KEYS FUELDESK_SCREEN FUELDESK_DATA
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

FUELDESK_CLOCK='1991-01-15 09:00:00' fueldesk demo "$work/demo" --customers 60 >/dev/null ||
  { echo "FAIL: fueldesk demo" >&2; exit 1; }

export FUELDESK_CLOCK='1991-01-31 22:00:00'
FUELDESK_PRINTER=$work/month.prn "$examples/month-end.sh" "$work/demo" 01/31/91 >"$work/out" 2>&1
rc=$?
[[ $rc -eq 0 ]] || fail "month-end.sh exited $rc: $(cat "$work/out")"
[[ -s $work/out ]] && fail "month-end.sh printed on a run that worked: $(cat "$work/out")"

report=$(tr -d '\r' <"$work/month.prn" 2>/dev/null)
ageing=$(awk '/CURRENT          30-60/{exit} {print}' <<<"$report")
grep -q "AGED ACCOUNTS RECEIVABLE" <<<"$ageing" || fail "no ageing report printed"
grep -q "01/31/91" <<<"$ageing" || fail "the ageing report is not of 01/31/91"
# Statements go to the customers who owe: a credit balance gets none.
owing=$(grep -E '^ {1,4}[0-9]{1,4} [^ ]' <<<"$ageing" | grep -vE -- '-[0-9.]+$')
listed=$(grep -c . <<<"$owing")
statements=$(grep -c "CURRENT          30-60" <<<"$report")
((listed > 0)) || fail "the ageing summary lists no customer"
[[ $statements -eq $listed ]] ||
  fail "$statements statements printed for the $listed customers who owe in the ageing summary"
last=$(tail -n 1 <<<"$owing" | cut -c6-25 | sed 's/ *$//')
statement_part=${report#"$ageing"}
grep -qF -- "$last" <<<"$statement_part" || fail "no statement for the last customer who owes, $last"

# To a PDF folder: each step's program hands its printing to the PDF module, a PDF a step.
mkdir -p "$work/pdfs"
FUELDESK_PRINTER=pdf:$work/pdfs/ "$examples/month-end.sh" "$work/demo" 01/31/91 >"$work/out" 2>&1 ||
  fail "month-end.sh to a PDF folder exited $?: $(cat "$work/out")"
for step in OVERDUE MONBILL; do
  pdf=$work/pdfs/$step-19910131-220000.pdf
  [[ $(head -c 5 "$pdf" 2>/dev/null) == %PDF- ]] || fail "no PDF of $step: $(ls "$work/pdfs")"
done
if command -v pdftotext >/dev/null; then
  pdftotext "$work/pdfs/OVERDUE-19910131-220000.pdf" - 2>/dev/null | grep -q "AGED ACCOUNTS RECEIVABLE" ||
    fail "the ageing PDF does not read back as the report"
fi

# A step that fails stops the month end with its status and says which it was.
mkdir -p "$work/empty"
"$examples/month-end.sh" "$work/empty" 01/31/91 >"$work/out" 2>&1
rc=$?
[[ $rc -eq 2 ]] || fail "month-end.sh on a directory without data exited $rc, expected 2"
grep -q "the ageing (OVERDUE) failed with exit status 2" "$work/out" || fail "no message naming the step: $(cat "$work/out")"
"$examples/month-end.sh" "$work/demo" 1/31/91 >"$work/out" 2>&1
[[ $? -eq 2 ]] || fail "a date that is not MM/DD/YY was taken"

# Printing that was lost fails the month end at the step that printed: a PDF folder that
# is not there, a command that takes the job and then fails, one that fails at once.
for printer in "pdf:$work/no-such-folder/" '|cat >/dev/null; exit 1' '|false'; do
  FUELDESK_PRINTER=$printer "$examples/month-end.sh" "$work/demo" 01/31/91 >"$work/out" 2>&1
  rc=$?
  [[ $rc -eq 1 ]] || fail "printing to $printer: month-end.sh exited $rc, expected 1: $(cat "$work/out")"
  grep -q "the ageing (OVERDUE) failed with exit status 1" "$work/out" ||
    fail "printing to $printer: no message naming the step: $(cat "$work/out")"
  grep -q "the printing was lost: printer: " "$work/out" ||
    fail "printing to $printer: nothing says what was lost: $(cat "$work/out")"
done
[[ -e $work/no-such-folder ]] && fail "a PDF folder was made"

[[ $status -eq 0 ]] && echo "PASS: the month end of $listed customers"
exit "$status"
