#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own source packages,
# with the repository's mingw-w64 toolchain file: qtbase (Core, Gui, Widgets,
# Test, the windows and offscreen platform plugins, the Windows styles). No
# qtsvg: the program builds without it and then leaves out SVG export.
#
#   build-windows-qt.sh [-j N]
#
# Prints the install prefix on stdout (progress goes to stderr); exits non-zero
# on any failure. The result is cached outside the clone under
#   ${XDG_CACHE_HOME:-$HOME/.cache}/orvane/qt-windows/<qt version>-<settings hash>
# and reused when present. The version is the host's qt6-base-dev, whose
# moc, rcc and uic the cross build uses, so the two always match. A prefix exists only once complete: everything installs into a
# staging folder that is renamed into place as the last step, so an
# interrupted run leaves nothing a later run would take for a finished Qt. It
# does leave its build trees, and the next run with the same settings carries
# on where it stopped.
#
# The sources come through a private apt source list and state folder holding
# the machine's own Debian entries turned into deb-src entries: no mirror is
# named here and the machine's apt configuration is left as it is.
# Needs the packages of `install-deps.sh windows-app`; runs the compiler at the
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

host_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || {
    say "$1 is not installed (scripts/install-deps.sh windows-app installs it)"
    exit 1
  }
}
qt_version=$(host_version qt6-base-dev)

# Everything that shapes qtbase; its build tree is keyed by it.
base_settings=(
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
  # The window's tests drive it through QtTest, on Windows too.
  -DFEATURE_testlib=ON
  -DFEATURE_jpeg=OFF
  # Debian's source leaves out the wintab header the tablet code includes.
  -DFEATURE_tabletevent=OFF
  # The windows platform plugin of 6.4 does not compile without it.
  -DFEATURE_opengl=ON
  -DFEATURE_opengl_desktop=ON
  # Direct2D stays at its default: without it the 6.4 windows plugin still
  # calls a DirectWrite font database that QtGui then leaves out.
  -DFEATURE_freetype=ON
  -DFEATURE_harfbuzz=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
)
key=$( { printf '%s\n' "${base_settings[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/orvane/qt-windows
prefix=$cache_root/$qt_version-$key
complete() { [ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; }

if complete; then
  say "using $prefix"
  echo "$prefix"
  exit 0
fi

# One build per tree at a time; a second run waits and then finds the result.
work=$cache_root/.work-$qt_version-$key
mkdir -p "$work"
exec 9>"$work.lock"
flock 9
if complete; then
  say "using $prefix"
  echo "$prefix"
  exit 0
fi
started=$SECONDS
stage=$work/stage
staged=$stage$prefix

# The machine's Debian entries, as deb-src, in the one-line and deb822 forms.
apt_dir=$work/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/I' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_private=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
  -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
apt_updated=
# fetch <package> <version> <folder>: the unpacked, patched source in <folder>.
fetch() {
  local stamp=$3/.fetched-$1-$2
  [ -f "$stamp" ] && return
  # A third-party entry without sources fails the update but not the fetch.
  if [ -z "$apt_updated" ]; then
    apt-get "${apt_private[@]}" update -qq >&2 || say "apt-get update failed in part; fetching anyway"
    apt_updated=1
  fi
  rm -rf "$3"
  mkdir -p "$3"
  say "fetching $1 $2"
  (cd "$3" && apt-get "${apt_private[@]}" source -qq "$1=$2" >&2) || {
    say "cannot fetch the source package $1 $2 from the machine's Debian mirrors"
    exit 1
  }
  touch "$stamp"
}
# build <source> <tree> <cmake arguments...>: configured once (a tree whose
# configuring did not finish is started afresh), built, installed into the
# stage. Ninja carries on an interrupted build.
build() {
  local src=$1 tree=$2
  shift 2
  if [ ! -f "$tree/.configured" ]; then
    rm -rf "$tree"
    nice -n 19 cmake -S "$src" -B "$tree" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
    touch "$tree/.configured"
  fi
  nice -n 19 cmake --build "$tree" -j "$jobs" >&2
  DESTDIR=$stage cmake --install "$tree" >&2
}
source_dir() { find "$1" -mindepth 1 -maxdepth 1 -type d | head -n1; }

fetch qt6-base "$qt_version" "$work/src"
say "source ready after $((SECONDS - started)) s"
# Configured for its final place, installed under the stage, then moved: the
# installed cmake files name the prefix.
build "$(source_dir "$work/src")" "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${base_settings[@]}"
say "qtbase built after $((SECONDS - started)) s"

mv -T "$staged" "$prefix"
rm -rf "$work"
say "installed $prefix in $((SECONDS - started)) s"
echo "$prefix"
