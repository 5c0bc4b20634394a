#!/usr/bin/env bash
# Builds the Debian package fueldesk_<version>_<arch>.deb into dist/ from a Release
# build (build-deb/), then checks it: its declared dependencies, its contents, and a
# demo, a headless ageing summary and the month end run from its files unpacked into a
# temporary root (dpkg -x, nothing installed on this machine).
#
#   packaging/build-deb.sh [--install]   --install: also dpkg -i it here (as root)
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-shlibdeps (dpkg-dev) works out the library dependencies; file tells it the ELF files.
missing=()
for pkg in dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

scripts/setup.sh build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
rm -rf dist && mkdir -p dist
(cd build-deb && cpack -G DEB -B "$PWD/../dist" >cpack.log) || { cat build-deb/cpack.log >&2; exit 1; }
rm -rf dist/_CPack_Packages
deb=$(ls dist/fueldesk_*.deb)
echo "built $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The C++ runtime comes in with the PDF printer module and cairo; the programs carry theirs
# and ncursesw's (the terminfo database they read is Debian's essential ncurses-base).
for lib in libc6 libstdc++6 libcairo2; do
  grep -q "$lib" <<<"$depends" || { echo "FAIL: the package does not depend on $lib" >&2; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/fueldesk ./usr/libexec/fueldesk/HUBMENU ./usr/libexec/fueldesk/fueldesk-pdf.so \
  ./usr/share/fueldesk/STMESS.QZD \
  ./usr/share/man/man1/fueldesk.1; do
  grep -qF " $f" <<<"$contents" || { echo "FAIL: $f is not in the package" >&2; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for exe in "$root"/usr/libexec/fueldesk/* "$root"/usr/bin/*; do
  [[ $exe == *.so ]] && continue
  needed=$(readelf -d "$exe" | grep NEEDED)
  grep -qE 'libstdc\+\+|libgcc_s|libncursesw|libtinfo' <<<"$needed" &&
    { echo "FAIL: ${exe#"$root"} loads the shared C++ runtime or ncursesw: $needed" >&2; exit 1; }
done
bash packaging/installed_test.sh --prefix "$root/usr"

if [[ ${1:-} == --install ]]; then
  dpkg -i "$deb"
  bash packaging/installed_test.sh --prefix /usr
fi
