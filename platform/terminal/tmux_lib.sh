# Helpers shared by the tmux tests: one detached 80 x 25 pane named fd on a private
# server, polled with capture-pane. The caller sets $socket and $wait_seconds first.
# shellcheck shell=bash

tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
# shellcheck disable=SC2317  # called by the trap
cleanup() { tm kill-server >/dev/null 2>&1; }

screen() { tm capture-pane -p -t fd:0.0 2>/dev/null; }
# What the screen looks like, cell by cell: each character with the colours it is seen
# in, then the cursor. Two captures that agree show the same screen. A blank is only its
# background (reverse taken into account): after a full redraw the terminal may give
# blanks another foreground, which nobody sees. Without perl, the text alone.
styled_screen() {
  if command -v perl >/dev/null; then
    tm capture-pane -e -p -t fd:0.0 2>/dev/null | perl -CS -ne '
      BEGIN { our ($fg, $bg, $rev, $bold) = ("d", "d", 0, 0); }
      chomp;
      my $out = "";
      while (length) {
        if (s/^\e\[([0-9;]*)m//) {
          my @p = split /;/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $x = shift @p;
            if ($x == 0) { ($fg, $bg, $rev, $bold) = ("d", "d", 0, 0) }
            elsif ($x == 1) { $bold = 1 } elsif ($x == 22) { $bold = 0 }
            elsif ($x == 7) { $rev = 1 } elsif ($x == 27) { $rev = 0 }
            elsif ($x == 39) { $fg = "d" } elsif ($x == 49) { $bg = "d" }
            elsif ($x == 38 || $x == 48) {
              my $m = shift @p;
              my $v = $m == 5 ? shift @p : join(",", splice(@p, 0, 3));
              if ($x == 38) { $fg = "x$v" } else { $bg = "x$v" }
            }
            elsif (($x >= 30 && $x <= 37) || ($x >= 90 && $x <= 97)) { $fg = $x }
            elsif (($x >= 40 && $x <= 47) || ($x >= 100 && $x <= 107)) { $bg = $x }
          }
          next;
        }
        next if s/^\e[^a-zA-Z]*[a-zA-Z]//;
        s/^(.)//s;
        my ($f, $b) = $rev ? ($bg, $fg) : ($fg, $bg);
        $out .= $1 eq " " ? " [$b]" : "$1\[$f\/$b\/$bold]";
      }
      print "$out\n";'
  else
    tm capture-pane -p -t fd:0.0 2>/dev/null
  fi
  tm display -p -t fd:0.0 'cursor #{cursor_x},#{cursor_y}' 2>/dev/null
}
row() { screen | sed -n "${1}p"; }

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ($(tm display -p -t fd:0.0 '#{window_width}x#{window_height}' 2>/dev/null)):" >&2
  screen >&2
  echo "----" >&2
  exit 1
}

# Waits until the screen satisfies a check (a command given as the arguments).
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

shows() { screen | grep -qF -- "$1"; }
not_shows() { ! shows "$1"; }
row_has() { row "$1" | grep -qF -- "$2"; }
running() { [[ $(tm display -p -t fd:0.0 '#{pane_current_command}') == "$1" ]]; }

text_at() {  # row, column, text: the text stands at that place
  local line
  line=$(row "$1")
  [[ ${line:$(($2 - 1)):${#3}} == "$3" ]]
}

keys() { tm send-keys -t fd:0.0 "$@" || fail "send-keys $*"; }
