#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Does nothing when everything is already present; uses sudo when not root.
#   install-deps.sh           the native build, the tests and the window
#   install-deps.sh windows   the cross build of the core and orvane-table for
#                             Windows and wine to run its tests
#   install-deps.sh windows-app
#                             those, and what building Qt for Windows from
#                             Debian's source packages, the window against it
#                             and its picture under wine take
#   install-deps.sh bench     the native packages and what `make bench`
#                             measures against (pandas and SciPy)
#   install-deps.sh package   the native packages and what `make deb` and
#                             `make test-package` take: debhelper, lintian,
#                             help2man and the desktop, MIME and AppStream tools
set -euo pipefail

target=${1:-native}
case "$target" in
  native | bench | package)
    packages=(
      build-essential cmake make pkg-config
      qt6-base-dev qt6-svg-dev libgl-dev
      qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
      libgtest-dev libgmock-dev libbenchmark-dev
      libcli11-dev nlohmann-json3-dev
      clang libclang-rt-14-dev
      fonts-liberation fonts-wqy-microhei
      xvfb xauth x11-utils xdotool libxcb1-dev
      locales python3-jsonschema
    )
    if [ "$target" = bench ]; then packages+=(python3-pandas python3-scipy); fi
    if [ "$target" = package ]; then
      packages+=(debhelper dpkg-dev lintian help2man appstream desktop-file-utils
                 shared-mime-info libglib2.0-bin)
    fi
    ;;
  windows | windows-app)
    # googletest carries the sources the cross build compiles for the target;
    # the header-only libraries serve any target.
    packages=(
      cmake make
      g++-mingw-w64-x86-64-posix
      googletest
      libcli11-dev nlohmann-json3-dev
      wine wine64
    )
    # apt-get source needs dpkg-dev; the Qt cross build runs the host's moc,
    # rcc and uic of the same version, from qt6-base-dev, and its lrelease
    # (qt6-tools-dev, qt6-l10n-tools) for the translations, which take Qt's
    # own catalogues from qt6-translations-l10n.
    # The window's picture and smoke test under wine take an X server,
    # xdotool to see the window appear and to type, xwd and netpbm for the
    # pictures, python3 to read them; NSIS and zip make the packages.
    if [ "$target" = windows-app ]; then
      packages+=(dpkg-dev ninja-build qt6-base-dev
                 qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
                 xvfb xauth xdotool x11-apps netpbm python3
                 nsis zip fonts-liberation)
    fi
    ;;
  *)
    echo "install-deps: unknown target '$target' (native, windows, windows-app, bench or package)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  # Waits for another apt run on the same machine instead of failing on its lock.
  apt_lock=(-o DPkg::Lock::Timeout=900)
  "${sudo_cmd[@]}" apt-get "${apt_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${apt_lock[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# The suite runs once under a comma-decimal locale; make sure one exists.
if [ "$target" = native ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating de_DE.UTF-8"
  if [ -f /etc/locale.gen ]; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
  else
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
