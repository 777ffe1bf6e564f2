#!/usr/bin/env bash
# Builds a static Qt (qtbase: Core, Gui, Widgets, the windows and offscreen
# platform plugins, the Windows styles) for 64-bit Windows from Debian's own
# qt6-base source package, with the repository's mingw-w64 toolchain file.
#
#   build-windows-qt.sh [-j N]
#
# Prints the install prefix on stdout (progress goes to stderr); exits non-zero
# on any failure. The build is cached outside the clone under
#   ${XDG_CACHE_HOME:-$HOME/.cache}/orvane/qt-windows/<qt version>-<settings hash>
# and reused when present. The version is the host's qt6-base-dev, whose
# moc, rcc and uic the cross build uses, so the two always match. A prefix
# exists only once complete: the build installs into a staging folder that is
# renamed into place as its last step, so an interrupted run leaves nothing
# that a later run would take for a finished Qt.
#
# The source comes through a private apt source list and state folder holding
# the machine's own Debian entries turned into deb-src entries: no mirror is
# named here and the machine's apt configuration is left as it is.
# Needs the packages of `install-deps.sh windows`; runs the compiler at the
# lowest priority.
set -euo pipefail

jobs=2
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "build-windows-qt: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

say() { echo "build-windows-qt: $*" >&2; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$qt_version" ]; then
  say "qt6-base-dev is not installed (scripts/install-deps.sh windows installs it)"
  exit 1
fi

# Everything that shapes the result; the cache key hashes it.
settings=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr
  "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$multiarch/cmake"
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_jpeg=OFF
  # Debian's source leaves out the wintab header the tablet code includes.
  -DFEATURE_tabletevent=OFF
  # The windows platform plugin of 6.4 does not compile without it.
  -DFEATURE_opengl=ON
  -DFEATURE_opengl_desktop=ON
  -DFEATURE_freetype=ON
  -DFEATURE_harfbuzz=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
)
key=$( { printf '%s\n' "${settings[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/orvane/qt-windows
prefix=$cache_root/$qt_version-$key

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  say "using $prefix"
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
# One build per key at a time; a second run waits and then finds the result.
exec 9>"$cache_root/.$qt_version-$key.lock"
flock 9
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  say "using $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache_root/.work-$qt_version-$key
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" "$work/src"
started=$SECONDS

# The machine's Debian entries, as deb-src, in the one-line and deb822 forms.
: >"$work/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list >>"$work/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/I' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
apt_private=(
  -o "Dir::Etc::sourcelist=$work/apt/sources.list"
  -o "Dir::Etc::sourceparts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache=$work/apt/cache"
)

say "fetching qt6-base $qt_version source into $work/src"
apt-get "${apt_private[@]}" update -qq >&2
(cd "$work/src" && apt-get "${apt_private[@]}" source -qq "qt6-base=$qt_version" >&2)
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -n "$src" ] || { say "no unpacked source under $work/src"; exit 1; }
say "source ready after $((SECONDS - started)) s"

# Configured for its final place, installed under a staging root, then moved:
# the cmake files hold the prefix.
nice -n 19 cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${settings[@]}" >&2
nice -n 19 cmake --build "$work/build" -j "$jobs" >&2
DESTDIR=$work/stage cmake --install "$work/build" >&2
say "built after $((SECONDS - started)) s"

mv -T "$work/stage$prefix" "$prefix"
rm -rf "$work"
say "installed $prefix in $((SECONDS - started)) s"
echo "$prefix"
