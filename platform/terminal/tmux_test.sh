#!/usr/bin/env bash
# Drives HEATLOG on a real terminal (a detached tmux pane of 80 x 25) so the curses
# presenter, the key decoding, resizing and chaining are exercised end to end.
#
#   tmux_test.sh BIN_DIR SCRATCH_DIR
#
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
export LC_ALL=C.UTF-8  # character counts in the row checks below

if [[ $# -ne 2 ]]; then
  echo "usage: $0 BIN_DIR SCRATCH_DIR" >&2
  exit 1
fi
bin=$(cd "$1" && pwd) || exit 1
scratch=$2
wait_seconds=${FUELDESK_TMUX_WAIT:-10}

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
for program in HEATLOG HUBMENU; do
  if [[ ! -x $bin/$program ]]; then
    echo "FAIL: $bin/$program is missing" >&2
    exit 1
  fi
done

work=$scratch/tmux_heatlog
rm -rf "$work" && mkdir -p "$work" || exit 1

socket=fueldesk-test-$$
# shellcheck source=platform/terminal/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" || exit 1
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# exec: the program is the pane's own process, so a chain shows as the pane's command.
tm new-session -d -s fd -x 80 -y 25 -c "$work" \
  "exec env -u FUELDESK_KEYS -u FUELDESK_SCREEN TERM=xterm-256color \
    FUELDESK_PRINTER='$work/printer.txt' FUELDESK_CLOCK='1991-01-15 09:00:00' '$bin/HEATLOG'" ||
  fail "cannot start tmux"
tm set-option -t fd remain-on-exit on >/dev/null
tm set-option -t fd status off >/dev/null

# The program's screen: frame, title, date prompt.
wait_until "the title DEGREE DAYS at row 3, column 34" text_at 3 34 "DEGREE DAYS"
wait_until "the date prompt" row_has 5 "ENTER DATE WANTED or ZAP"
row_has 1 "╔" || fail "no ╔ on row 1"
row_has 1 "══" || fail "no ═ on row 1"
text_at 2 1 "║" || fail "no ║ at the left of row 2"
tm capture-pane -e -p -t fd:0.0 | grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|38;5;[0-9]+)(;[0-9;]*)?m' ||
  fail "the screen is shown without colours"
running HEATLOG || fail "HEATLOG is not the program running"

# Too small: a message instead of a garbled screen; keys typed meanwhile still count.
tm resize-window -t fd -x 60 -y 20 || fail "cannot resize the window"
wait_until "the small-terminal message" shows "needs a terminal of at least 80 x 25"
shows "60 x 20" || fail "the message does not name the size 60 x 20"
not_shows "DEGREE DAYS" || fail "the program's screen is shown on a small terminal"
keys -l 011591
keys Enter
tm resize-window -t fd -x 80 -y 25 || fail "cannot resize the window"
wait_until "the screen again after growing back" text_at 3 34 "DEGREE DAYS"
not_shows "needs a terminal" || fail "the small-terminal message stays"

# The date typed while the window was small shows January 1991.
wait_until "the month of 01/15/91" shows "DEGREE DAYS IN MONTH"
shows "01/15/91" || fail "the chosen date is not shown"
# No high temperature, then keep the day's figure: back at the date prompt.
keys Enter Enter

# END at the date prompt chains to the menu.
keys -l END
keys Enter
wait_until "HUBMENU to be running" running HUBMENU
wait_until "the menu to list HEATLOG" shows "HEATLOG"
not_shows "ENTER DATE WANTED" || fail "HEATLOG's prompt is still shown after the chain"

echo "PASS: HEATLOG on an 80 x 25 terminal"
exit 0
