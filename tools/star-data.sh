#!/usr/bin/env bash
# Makes src/data/field_stars_table.cpp again from Debian's Tycho-2 index package, byte for byte:
# fetches the package with apt-get download (the only place the project downloads it), checks
# its pinned SHA-256, unpacks it in a temporary directory and runs tools/star_extract.py on it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
package=astrometry-data-tycho2-07-littleendian
version=2-4
sha256=e266ec952b0d771683bb0e1b4a42096cfd6a769fe7aeda1743a0732e6650e296
out="$here/../src/data/field_stars_table.cpp"

if ! /usr/bin/python3 -c 'import ephem' 2>/dev/null; then
  echo "star-data: needs Debian's python3-ephem (make setup installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# apt-get download fetches as the _apt user when it may write the directory.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work"; fi
(cd "$work" && apt-get download -q "$package=$version")
deb="$work/${package}_${version}_all.deb"
echo "$sha256  $deb" | sha256sum --check --quiet || {
  echo "star-data: $deb does not have the pinned SHA-256 $sha256" >&2
  exit 1
}
dpkg-deb -x "$deb" "$work/root"
/usr/bin/python3 "$here/star_extract.py" \
  "$work/root/usr/share/astrometry/index-tycho2-07.littleendian.fits" \
  "$work/root/usr/share/doc/$package/copyright" \
  "$out.new" "$package $version" "$sha256"
mv "$out.new" "$out"
echo "star-data: wrote $out"
