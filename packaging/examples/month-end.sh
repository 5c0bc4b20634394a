#!/bin/sh
# The month end without anyone at the terminal: the ageing summary (OVERDUE, which also
# brings every customer's balance and age class up to date), then the statements
# (MONBILL, on plain paper, every customer with a balance).
#
#   month-end.sh DATADIR [MM/DD/YY]
#
# The date is the report and statement date; it defaults to today. The printing goes
# where FUELDESK_PRINTER says (pdf:DIR/ for PDF files, a file name, '|lp'); unset, it
# is appended to LPT1.PRN in the data directory.
#
# Silent when it worked (exit 0). Otherwise it names the step, shows that program's
# last screen and exits with its status: 2 it could not start, 3 it asked something
# the key script does not answer, 1 it failed (an error, or its printing was lost: the
# printer refused it, a print command failed, a PDF could not be written).
set -u
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd) || exit 1

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: month-end.sh DATADIR [MM/DD/YY]" >&2
  exit 2
fi
data=$1
day=${2:-$(date +%m/%d/%y)}
case $day in
  [01][0-9]/[0-3][0-9]/[0-9][0-9]) ;;
  *)
    echo "month-end: $day is not a date MM/DD/YY" >&2
    exit 2
    ;;
esac

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

step() {  # name, program, key script
  sed "s|@DATE@|$day|g" "$here/$3" >"$work/$1.keys" || exit 1
  FUELDESK_KEYS="$work/$1.keys" FUELDESK_SCREEN="$work/$1.screen" fueldesk run "$2" "$data" \
    >"$work/$1.log" 2>&1
  rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "month-end: the $1 ($2) failed with exit status $rc for $day in $data" >&2
    cat "$work/$1.log" >&2
    if [ -s "$work/$1.screen" ]; then
      echo "---- its last screen:" >&2
      cat "$work/$1.screen" >&2
    fi
    exit "$rc"
  fi
}

step ageing OVERDUE ageing.keys
step statements MONBILL statements.keys
exit 0
