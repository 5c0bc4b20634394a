#!/usr/bin/env bash
# Drives CLNTEDIT on a real terminal (a detached tmux pane of 80 x 25): a customer is
# shown, the desk tools' command shell is entered and left, and a delivery order is
# taken; after each round trip the form must be back cell for cell, colours and cursor
# included.
#
#   tmux_clntedit_test.sh BIN_DIR SCRATCH_DIR INSTALL_DIR
#
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
export LC_ALL=C.UTF-8

if [[ $# -ne 3 ]]; then
  echo "usage: $0 BIN_DIR SCRATCH_DIR INSTALL_DIR" >&2
  exit 1
fi
bin=$(cd "$1" && pwd) || exit 1
scratch=$2
install=$(cd "$3" && pwd) || exit 1
wait_seconds=${FUELDESK_TMUX_WAIT:-10}

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
for program in CLNTEDIT HUBMENU makedemo; do
  if [[ ! -x $bin/$program ]]; then
    echo "FAIL: $bin/$program is missing" >&2
    exit 1
  fi
done

work=$scratch/tmux_clntedit
rm -rf "$work" && mkdir -p "$work" || exit 1
FUELDESK_CLOCK='1991-01-15 09:00:00' "$bin/makedemo" "$work" --customers 5 --install "$install" >/dev/null ||
  { echo "FAIL: makedemo" >&2; exit 1; }

socket=fueldesk-clntedit-$$
# shellcheck source=platform/terminal/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" || exit 1
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A plain shell with a prompt of its own, so its screen is known.
tm new-session -d -s fd -x 80 -y 25 -c "$work" \
  "exec env -u FUELDESK_KEYS -u FUELDESK_SCREEN TERM=xterm-256color SHELL=/bin/sh ENV= PS1='DEMO-SHELL\$ ' \
    FUELDESK_PRINTER='$work/printer.txt' FUELDESK_CLOCK='1991-01-15 09:00:00' '$bin/CLNTEDIT'" ||
  fail "cannot start tmux"
tm set-option -t fd remain-on-exit on >/dev/null
tm set-option -t fd status off >/dev/null

wait_until "the menu of CLNTEDIT" row_has 10 "ENTER SELECTION:"
keys Enter
wait_until "the customer form" text_at 1 48 "ESC=TOP OF FORM"
wait_until "the customer prompt" row_has 23 "ENTER #, CUSTOMER ID, NAME, *ADDRESS or (ADD or END)"
keys -l '#1'
keys Enter
wait_until "customer 1 on the form" text_at 1 1 "CUSTOMER    1"
wait_until "the item prompt" row_has 23 "Enter the NUMBER OF THE ITEM YOU WISH TO CHANGE (1-25) or 0 to EXIT"
name=$(row 3)
name=${name:13:30}
[[ -n ${name// /} ]] || fail "customer 1 has no name on row 3"
# The form settles before it is taken as the picture to come back to.
form=$(styled_screen)
sleep 0.2
[[ $(styled_screen) == "$form" ]] || form=$(styled_screen)
back_as_before() { [[ $(styled_screen) == "$form" ]]; }
explain() {
  diff <(echo "$form") <(styled_screen) | head -20 >&2
  fail "$1"
}

# Ctrl+P, the command shell, exit: the tools menu again, then 0 gives the form back.
keys C-p
wait_until "the desk tools menu" text_at 3 60 "    DESK  TOOLS"
wait_until "the tool prompt" text_at 14 60 " PICK A TOOL"
keys -l 5
keys Enter
wait_until "the shell notice" shows "TYPE EXIT TO COME BACK HERE"
wait_until "the shell prompt below the notice" row_has 2 "DEMO-SHELL\$"
text_at 1 23 "TYPE EXIT TO COME BACK HERE" || fail "the shell notice is not at row 1, column 20"
running sh || fail "the command shell is not running"
keys -l exit
keys Enter
wait_until "the tools menu after the shell" text_at 14 60 " PICK A TOOL"
not_shows "DEMO-SHELL" || fail "the shell's screen stays after it ended"
keys -l 0
keys Enter
deadline=$((SECONDS + wait_seconds))
until back_as_before; do ((SECONDS < deadline)) || explain "the form is not back as before after the shell"; sleep 0.1; done
running CLNTEDIT || fail "CLNTEDIT is not the program running after the shell"

# Ctrl+O, an order for customer 1: the ticket shows the customer, then the form is back.
keys C-o
wait_until "the order ticket" text_at 4 13 "CUSTOMER: "
keys -l 1
keys Enter
wait_until "the customer on the ticket" text_at 5 13 "$name"
wait_until "the order field" text_at 10 44 "ORDER:"
keys -l FILL
keys Enter
wait_until "the price field" text_at 10 60 "PRICE:"
keys -l 1.5
keys Enter
deadline=$((SECONDS + wait_seconds))
until back_as_before; do ((SECONDS < deadline)) || explain "the form is not back as before after the order"; sleep 0.1; done
[[ -f $work/SCHEDULE.QZD ]] || fail "no SCHEDULE.QZD after the order"
# Record 2 of the schedule: customer record 2, FILL at bytes 11-14.
[[ $(od -An -c -j 43 -N 4 "$work/SCHEDULE.QZD" | tr -d ' ') == FILL ]] || fail "the order is not FILL in record 2"

# The field still takes keys: 0 saves, END and 0 go back to the main menu.
keys -l 0
keys Enter
wait_until "the customer prompt after saving" row_has 23 "ENTER #, CUSTOMER ID"
keys -l END
keys Enter
wait_until "the menu of CLNTEDIT again" row_has 10 "ENTER SELECTION:"
keys -l 0
keys Enter
wait_until "HUBMENU to be running" running HUBMENU

echo "PASS: CLNTEDIT pop-ups on an 80 x 25 terminal"
exit 0
