#!/usr/bin/env bash
# The sources of the page's sky libraries, ERFA and libnova: Debian's source packages of the
# versions the program is built with (liberfa-dev, libnova-dev), unpacked for the web build.
#
#   tools/web-sky-sources.sh CACHE_DIR APT_DIR OUT_DIR
#
# CACHE_DIR keeps the six files (.dsc, orig tarball and Debian tarball of each); when all six are
# there with the pinned SHA-256 sums, nothing is fetched and the build needs no network. Otherwise
# they are fetched with `apt-get source --download-only` through a private apt configuration in
# APT_DIR (a deb-src entry for Debian's archive and the suite of the versions; the system's apt
# configuration is neither read for sources nor changed). OUT_DIR/erfa and OUT_DIR/libnova receive
# the unpacked packages (dpkg-source -x, Debian's patches applied).
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CACHE_DIR APT_DIR OUT_DIR" >&2; exit 2; }
cache=$1
apt_dir=$2
out=$3

# The archive, the suite and the two versions; MIRROR may name another copy of the archive.
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=bookworm
packages=(erfa=2.0.0-1 libnova=0.16-5)
sums="4ae18bd1282e612d8dd2f5cb6a4e3067fb2e50ad3bd199d3c65a1ca50cf2dc6d  erfa_2.0.0-1.dsc
e40f5175604c50c46fded7f9f76565dd5879a7f4ee27fa4484c2af217b7dfeb4  erfa_2.0.0.orig.tar.gz
af65337aaf8de7a395bc3e2c78c7892944c44f469cbf93f4fc0f8459ee50e563  erfa_2.0.0-1.debian.tar.xz
4bbfe11818d2601d06d5e136ae1960a39e6e310b71f5ff7531563740c1066ac9  libnova_0.16-5.dsc
5dea5b29cba777ab8de4fd30cdfdbc1728fe1b3c573902270c1106bad55439a2  libnova_0.16.orig.tar.xz
071b79d768363eec388fd095ec7e250d8bd9b1ac6708a24473c431750d2768ec  libnova_0.16-5.debian.tar.xz"

mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
verified() { (cd "$cache" && echo "$sums" | sha256sum --check --status --strict 2>/dev/null); }

if ! verified; then
  echo "Fetching the Debian sources of ERFA and libnova ($suite) into $cache"
  mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" \
           "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  apt_dir=$(cd "$apt_dir" && pwd)
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    > "$apt_dir/etc/sources.list"
  apt=(apt-get -q -o "Dir::Etc::sourcelist=$apt_dir/etc/sources.list"
       -o "Dir::Etc::sourceparts=$apt_dir/etc/sources.list.d"
       -o "Dir::Etc::preferencesparts=$apt_dir/etc/preferences.d"
       -o "Dir::State=$apt_dir/state" -o "Dir::State::status=/var/lib/dpkg/status"
       -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  "${apt[@]}" update >/dev/null
  (cd "$cache" && "${apt[@]}" source --download-only "${packages[@]}" >/dev/null)
  if ! verified; then
    (cd "$cache" && echo "$sums" | sha256sum --check --strict) >&2 || true
    echo "$0: the fetched sources do not have the pinned SHA-256 sums" >&2
    exit 1
  fi
fi

# Unpacked afresh each time, so that OUT_DIR holds exactly the packages' files. The six files
# are the pinned ones (above), so the maintainers' signatures, whose keys only the debian-keyring
# package carries, are not checked again.
rm -rf "$out/erfa" "$out/libnova"
mkdir -p "$out"
for dsc in erfa_2.0.0-1.dsc libnova_0.16-5.dsc; do
  dpkg-source --no-check --no-copy -q -x "$cache/$dsc" "$out/${dsc%%_*}" >/dev/null
done
