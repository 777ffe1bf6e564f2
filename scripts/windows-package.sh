#!/usr/bin/env bash
# Packs the Windows program for a Windows user: a zip and an installer
# (Debian's NSIS) holding orvane.exe, orvane-table.exe, the README, the icon
# and the licence texts.
#   windows-package.sh BUILD_DIR OUT_DIR
# Writes OUT_DIR/orvane-<version>-windows-x64.zip and
# OUT_DIR/orvane-<version>-setup.exe.
#
# Qt is linked statically under the LGPL v3. What that asks is shipped: the
# LGPL and GPL texts, Debian's copyright file of the Qt source built (which
# names the licence of every bundled library), and the means to relink: the
# sources of Orvane with its build scripts (a tar of the clone's HEAD, beside
# the packages) rebuild the program against a modified Qt.
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "windows-package: no version in CMakeLists.txt" >&2; exit 1; }
for exe in orvane.exe orvane-table.exe; do
  [ -f "$build/bin/$exe" ] || { echo "windows-package: $build/bin/$exe is missing (make windows-app)" >&2; exit 1; }
done

stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
name=orvane-$version-windows-x64
root=$stage/$name
mkdir -p "$root/licenses"
# Debug information is for the developer's build, not the user's download.
for exe in orvane.exe orvane-table.exe; do
  x86_64-w64-mingw32-strip -o "$root/$exe" "$build/bin/$exe"
done
cp "$here/README.md" "$root/README.md"
cp /usr/share/common-licenses/LGPL-3 "$root/licenses/LGPL-3.0-only.txt"
cp /usr/share/common-licenses/GPL-3 "$root/licenses/GPL-3.0-only.txt"
cp /usr/share/doc/libqt6core6/copyright "$root/licenses/Qt-$qt_version-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$root/licenses/mingw-w64-runtime-copyright.txt"
cat >"$root/LICENSES.txt" <<TEXT
Orvane $version for 64-bit Windows

orvane.exe contains the Qt libraries (Core, Gui, Widgets and their bundled
libraries: zlib, PCRE2, HarfBuzz, FreeType, libpng and others), version
$qt_version as Debian ships their source, linked statically and used
under the GNU Lesser General Public License version 3 (licenses/LGPL-3.0-only.txt,
which builds on licenses/GPL-3.0-only.txt). The licence of every part of that
source is named in licenses/Qt-*-copyright.txt. Both programs contain the
mingw-w64 runtime (licenses/mingw-w64-runtime-copyright.txt).

You may rebuild Orvane against a modified Qt: the sources of Orvane, with the
scripts that build Qt for Windows and link the program against it
(scripts/build-windows-qt.sh, make windows-app; see README.md, "The window on
Windows"), come as $name-source.tar.gz beside this package.
TEXT
# The installer's and the shortcut's icon, from the program's own pictures.
python3 - "$here/app/icons" "$root/orvane.ico" <<'PY'
import struct, sys
sizes = [16, 24, 32, 48, 256]
images = [open(f"{sys.argv[1]}/orvane-{s}.png", "rb").read() for s in sizes]
offset = 6 + 16 * len(sizes)
entries = b""
for size, data in zip(sizes, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(sys.argv[2], "wb") as ico:
    ico.write(struct.pack("<HHH", 0, 1, len(sizes)) + entries + b"".join(images))
PY

git -C "$here" archive --format=tar.gz --prefix="orvane-$version/" -o "$out/$name-source.tar.gz" HEAD
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
makensis -V2 -DSTAGE="$root" -DVERSION="$version" -DOUTFILE="$out/orvane-$version-setup.exe" \
  "$here/packaging/windows/orvane.nsi"
echo "windows-package: $out/$name.zip, $out/orvane-$version-setup.exe, $out/$name-source.tar.gz"
