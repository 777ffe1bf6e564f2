#!/usr/bin/env bash
# Builds the Debian package (debian/, debhelper) from the working tree:
# copies the files git knows or would add (the working tree's content, no
# build folders) into OUT_DIR/source and runs `dpkg-buildpackage -b -us -uc`
# there, which leaves OUT_DIR/orvane_<version>_<arch>.deb.
#   build-deb.sh OUT_DIR [JOBS]
# The packages it needs come from `scripts/install-deps.sh package`.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
fail() { echo "build-deb: $*" >&2; exit 1; }

version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
packaged=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
[ "$version" = "$packaged" ] ||
  fail "debian/changelog is at $packaged, CMakeLists.txt at $version: add a changelog entry (dch -v $version)"

# The same folder each time, so that ccache finds what it compiled before
# (the compiler is told the folder's name).
source=$out/source
rm -rf "$source" "$out"/orvane_* "$out"/orvane-dbgsym_*
mkdir -p "$source"
(cd "$here" && git ls-files -z -co --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$source"

if command -v ccache >/dev/null; then export CMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
# One package: the debug symbols stay with the developer's build.
export DEB_BUILD_OPTIONS="parallel=$jobs noddebs"
(cd "$source" && dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; fail "dpkg-buildpackage failed (the whole log: $out/build.log)"; }

deb=$out/orvane_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$deb" ] || fail "no $deb"
echo "build-deb: $deb"
