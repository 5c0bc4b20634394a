#!/usr/bin/env bash
# Checks an installed fueldesk tree by running it: the layout, a demo made by the
# installed fueldesk from the installed files, a headless ageing summary and the
# month-end example through it, and `fueldesk new`.
#
#   installed_test.sh --build BUILD_DIR   install the build into a temporary prefix first
#   installed_test.sh --prefix PREFIX     check a tree already there (e.g. an unpacked .deb)
set -u
case ${1:-} in
  --build | --prefix) [[ $# -eq 2 ]] || { echo "usage: $0 --build DIR | --prefix DIR" >&2; exit 2; } ;;
  *) echo "usage: $0 --build DIR | --prefix DIR" >&2; exit 2 ;;
esac
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
if [[ $1 == --build ]]; then
  prefix=$work/prefix
  cmake --install "$2" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install $2" >&2; exit 1; }
else
  prefix=$(cd "$2" && pwd) || exit 1
fi
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

programs=$prefix/libexec/fueldesk
share=$prefix/share/fueldesk
# Every program the build has is installed (with --prefix: at least those run below).
for p in HUBMENU CAREMENU CLNTEDIT TICKENT PAYPOST ITEMEDIT MONBILL KEYORDER HISTVIEW ROSTER OVERDUE PAYLOG \
  HEATLOG NAMEIDX STREETIX JOINCLT DUELIST YEAREND makedemo qzdump; do
  if [[ $1 == --build ]]; then
    [[ -x $2/bin/$p ]] || continue
  else
    [[ $p =~ ^(HUBMENU|OVERDUE|MONBILL|makedemo|qzdump)$ ]] || continue
  fi
  [[ -x $programs/$p ]] || fail "$programs/$p is not installed"
done
[[ -f $programs/fueldesk-pdf.so ]] || fail "$programs/fueldesk-pdf.so (the PDF printer) is not installed"
for f in bin/fueldesk bin/qzdump; do [[ -x $prefix/$f ]] || fail "$prefix/$f is not installed"; done
for f in OVERDUE.HLP MONBILL.HLP TOOL.exe STMESS.QZD examples/month-end.sh examples/ageing.keys \
  examples/statements.keys examples/crontab; do
  [[ -f $share/$f ]] || fail "$share/$f is not installed"
done
[[ -f $prefix/share/man/man1/fueldesk.1 || -f $prefix/share/man/man1/fueldesk.1.gz ]] || fail "no man page"
ls "$programs" | grep -q _tests && fail "test programs are installed: $(ls "$programs" | grep _tests | head -3)"
((status == 0)) || exit 1

# From here on only the installed files: a PATH without the build, away from the sources.
cd "$work" || exit 1
export PATH="$prefix/bin:/usr/bin:/bin"
unset FUELDESK_KEYS FUELDESK_SCREEN FUELDESK_DATA FUELDESK_PRINTER
for l in A B C D E F; do unset "FUELDESK_DRIVE_$l"; done

FUELDESK_CLOCK='1991-01-15 09:00:00' fueldesk demo demo --customers 30 >demo.log 2>&1 ||
  fail "fueldesk demo: $(cat demo.log)"
cmp -s demo/OVERDUE.HLP "$share/OVERDUE.HLP" || fail "the demo has not the installed help files"

printf '%s' '01/15/91{Enter}P{Enter}N{Enter}{Enter}{Enter}S{Enter}' >ageing.keys
FUELDESK_KEYS=ageing.keys FUELDESK_SCREEN=ageing.screen FUELDESK_PRINTER=ageing.prn \
  FUELDESK_CLOCK='1991-01-15 09:00:00' fueldesk run OVERDUE demo >ageing.log 2>&1
rc=$?
[[ $rc -eq 0 ]] || fail "the headless OVERDUE exited $rc: $(cat ageing.log)"
grep -q "chain HUBMENU" ageing.log || fail "OVERDUE did not end by going back to the menu: $(cat ageing.log)"
grep -q "AGED ACCOUNTS RECEIVABLE" ageing.prn 2>/dev/null || fail "no ageing summary printed to ageing.prn"
grep -q "AGED ACCOUNTS RECEIVABLE" ageing.screen 2>/dev/null || fail "no screen written to ageing.screen"
[[ -e demo/LPT1.PRN ]] && fail "the printing went to LPT1.PRN, not to FUELDESK_PRINTER"

FUELDESK_PRINTER=month.prn FUELDESK_CLOCK='1991-01-31 22:00:00' "$share/examples/month-end.sh" demo 01/31/91 \
  >month.log 2>&1 || fail "the installed month-end.sh: $(cat month.log)"
grep -q "CURRENT          30-60" month.prn 2>/dev/null || fail "the month end printed no statement"
# The PDF printer is loaded from beside the installed programs.
FUELDESK_PRINTER=pdf:month.pdf FUELDESK_CLOCK='1991-01-31 22:00:00' "$share/examples/month-end.sh" demo 01/31/91 \
  >month-pdf.log 2>&1 || fail "the installed month-end.sh to PDF: $(cat month-pdf.log)"
[[ $(head -c 5 month.pdf 2>/dev/null) == %PDF- ]] || fail "the month end printed no PDF"

fueldesk new office >new.log 2>&1 || fail "fueldesk new: $(cat new.log)"
for f in CONTROL.QZD STMESS.QZD TOOL.exe OVERDUE.HLP fueldesk.conf; do
  [[ -f office/$f ]] || fail "fueldesk new made no $f"
done
fueldesk new office >new.log 2>&1
[[ $? -eq 2 ]] || fail "a second fueldesk new into the same directory was not refused"

[[ $status -eq 0 ]] && echo "PASS: the installed tree in $prefix"
exit "$status"
