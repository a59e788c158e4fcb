#!/usr/bin/env bash
# Builds the Debian package in the build directory given, installs it and runs the installed
# program. As root the package is installed with apt-get (which checks its declared
# dependencies) and removed again afterwards; otherwise it is unpacked into a temporary folder.
set -eu
build=$1
cd "$build"
rm -f uranus-finder_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls uranus-finder_*.deb)
echo "built $deb"
dpkg-deb --info "$deb" | grep -E 'Depends|Version'
dpkg-deb --contents "$deb" | grep -q './usr/bin/uranus-finder'
dpkg-deb --contents "$deb" | grep -q './usr/share/man/man1/uranus-finder.1'
dpkg-deb --contents "$deb" | grep -q './usr/share/applications/uranus-finder.desktop'
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  # Another apt run (an upgrade, a second test run) may hold the lock for a while.
  apt-get -o DPkg::Lock::Timeout=120 install -y "./$deb" >apt.log 2>&1 || { cat apt.log; exit 1; }
  trap 'apt-get -o DPkg::Lock::Timeout=120 remove -y uranus-finder >/dev/null 2>&1 || true' EXIT
  out=$(/usr/bin/uranus-finder --version)
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  dpkg-deb -x "$deb" "$dir"
  out=$("$dir/usr/bin/uranus-finder" --version)
fi
echo "$out"
case "$out" in
  "uranus-finder "*) echo "package ok" ;;
  *) echo "unexpected --version output: $out"; exit 1 ;;
esac
