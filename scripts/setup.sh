#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and builds into build/, with warnings
# as errors (pass -DFUELDESK_WERROR=OFF to build past a compiler's false positive).
# Usage: scripts/setup.sh [build-dir] [extra cmake arguments...]
# (-DFUELDESK_FUZZ=ON also installs clang for the fuzz targets.)
set -euo pipefail
cd "$(dirname "$0")/.."

# libcairo2-dev and fonts-dejavu-core for the PDF printer; poppler-utils (pdftotext, pdftoppm)
# lets its tests read the PDFs back. hledger and ledger read the journal of fueldesk export
# in its test.
packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux locales
          libcairo2-dev fonts-dejavu-core poppler-utils hledger ledger)
# The fuzz build needs clang and its libFuzzer runtime. Clang 16: clang 14 lacks the
# builtin GCC 12's std::source_location is made of.
for arg in "$@"; do
  if [ "$arg" = "-DFUELDESK_FUZZ=ON" ]; then packages+=(clang-16 libclang-rt-16-dev); fi
done
missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir="${1:-build}"
shift || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUELDESK_WERROR=ON "$@" >/dev/null
# FUELDESK_BUILD_TARGET: one target (and what it needs) instead of everything.
cmake --build "$build_dir" ${FUELDESK_BUILD_TARGET:+--target "$FUELDESK_BUILD_TARGET"}
