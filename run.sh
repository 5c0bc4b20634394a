#!/usr/bin/env bash
# Builds fueldesk, makes the demo data directory demo/ when it is missing, and starts
# the main menu in it on this terminal.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build
if [ ! -d demo ]; then
  build/bin/makedemo demo --customers 40 --install install
fi
cd demo
exec ../build/bin/HUBMENU
