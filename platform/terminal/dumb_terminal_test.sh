#!/usr/bin/env bash
# A program started on a terminal that cannot show a full screen says why in one line
# and exits 2, instead of drawing a blank screen and waiting for keys.
#
#   dumb_terminal_test.sh BIN_DIR
#
# Exit status: 0 passed, 1 failed, 77 skipped (no script(1) to give it a terminal).
set -u
bin=$(cd "$1" && pwd) || exit 1
if ! command -v script >/dev/null; then
  echo "SKIP: script(1) is not installed"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
status=0

# script gives the program a pseudo-terminal as stdin and stdout; its exit status is
# the program's. The program must end by itself, before the timeout.
run_on() {  # TERM value, expected words of the message
  local term=$1 words=$2 rc
  (cd "$work" && env -u FUELDESK_KEYS TERM="$term" timeout 20 script -qec "'$bin/HEATLOG'" /dev/null \
    </dev/null >"$work/out" 2>&1)
  rc=$?
  if [[ $rc -ne 2 ]]; then
    echo "FAIL: TERM=$term: exit status $rc, expected 2; output:" >&2
    cat -v "$work/out" >&2
    status=1
    return
  fi
  if ! grep -qF -- "HEATLOG: the terminal" "$work/out" || ! grep -qF -- "$words" "$work/out"; then
    echo "FAIL: TERM=$term: no message that says \"$words\"; output:" >&2
    cat -v "$work/out" >&2
    status=1
    return
  fi
  # One line, and no curses drawing before it (no escape sequences).
  if [[ $(tr -d '\r' <"$work/out" | grep -c .) -ne 1 ]] || grep -q $'\e' "$work/out"; then
    echo "FAIL: TERM=$term: more than the one message line:" >&2
    cat -v "$work/out" >&2
    status=1
  fi
}

run_on dumb "cannot place the cursor"
run_on fueldesk-no-such-terminal "has no terminfo entry"
if [[ -e $work/LPT1.PRN ]]; then
  echo "FAIL: the refused run left a printer file" >&2
  status=1
fi
[[ $status -eq 0 ]] && echo "PASS: refused terminals end with one line and exit 2"
exit "$status"
