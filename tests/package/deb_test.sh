#!/usr/bin/env bash
# The Debian package as a user's machine gets it: lintian finds no error in
# it; unpacked (dpkg-deb -x) into a scratch folder it holds every file it
# should, its desktop entry and AppStream data pass their validators, its
# orvane-table prints its version and the kept report of an example, its
# orvane starts from the desktop entry's Exec line with a profile, and a MIME
# database built from its entry (update-mime-database on a scratch copy)
# gives *.orvane files, and profiles by their content, the profile's type,
# which the desktop opens with orvane.
#   deb_test.sh DEB SCRATCH_DIR
set -euo pipefail
deb=$(realpath "$1")
mkdir -p "$2"
scratch=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fail() { echo "deb test: $*" >&2; exit 1; }
version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ "$(basename "$deb")" = "orvane_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] || fail "named $(basename "$deb")"

# Warnings and notes are shown; an error fails.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$scratch/lintian.log" ||
  fail "lintian found errors"
echo "deb test: lintian: no errors ($(grep -c '^[WI]:' "$scratch/lintian.log" || true) warnings and notes)"

root=$scratch/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
expected=(
  usr/bin/orvane usr/bin/orvane-table
  usr/share/applications/orvane.desktop
  usr/share/mime/packages/orvane.xml
  usr/share/metainfo/org.orvane.Orvane.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/orvane.svg
  usr/share/icons/hicolor/scalable/mimetypes/application-x-orvane-profile.svg
  usr/share/man/man1/orvane.1.gz usr/share/man/man1/orvane-table.1.gz
  usr/share/bash-completion/completions/orvane-table
  usr/share/doc/orvane/copyright usr/share/doc/orvane/changelog.gz
)
for size in 16 24 32 48 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/orvane.png"); done
if [ -f "$here/schema/orvane-profile-1.schema.json" ]; then
  expected+=(usr/share/orvane/schema/orvane-profile-1.schema.json)
fi
for file in "${expected[@]}"; do [ -s "$root/$file" ] || fail "not in the package: /$file"; done
ls "$share/doc/orvane/" | grep -qx 'README.md\(.gz\)\?' || fail "no README in /usr/share/doc/orvane"
for page in orvane orvane-table; do
  zcat "$share/man/man1/$page.1.gz" | grep -q '^\.SH OPTIONS' || fail "the manual page of $page has no options"
done
echo "deb test: $(find "$root" -type f | wc -l) files, every one expected there"

desktop-file-validate "$share/applications/orvane.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=orvane %F' "$share/applications/orvane.desktop" || fail "Exec is not 'orvane %F'"
grep -qx 'MimeType=application/x-orvane-profile;' "$share/applications/orvane.desktop" || fail "no MimeType"
grep -q '^Keywords=.' "$share/applications/orvane.desktop" || fail "no Keywords"
appstreamcli validate --no-net "$share/metainfo/org.orvane.Orvane.metainfo.xml" ||
  fail "appstreamcli refuses the metainfo"
echo "deb test: the desktop entry and the AppStream data validate"

out=$("$root/usr/bin/orvane-table" --version) || fail "orvane-table --version failed"
[ "$out" = "orvane-table $version" ] || fail "orvane-table --version printed '$out'"
example=$here/tests/expected/peak
"$root/usr/bin/orvane-table" --type natural --report "$example/points.csv" >"$scratch/natural.report" ||
  fail "orvane-table --report failed"
cmp "$scratch/natural.report" "$example/natural.report" || fail "the report differs from $example/natural.report"
echo "deb test: the packaged orvane-table prints '$out' and the kept report"

bash "$here/tests/app/desktop_entry_test.sh" "$root/usr/bin/orvane" "$share/applications/orvane.desktop" \
  "$here/tests/expected/dwell_rise_dwell_return/design.orvane" "$version"

# A MIME database of the system's types and the package's, in a folder of its own.
data=$scratch/data
rm -rf "$data"
mkdir -p "$data/mime/packages" "$data/applications"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/orvane.xml" "$data/mime/packages/"
XDG_DATA_DIRS=$data update-mime-database "$data/mime"
grep -qx 'application/x-orvane-profile application/json' "$data/mime/subclasses" ||
  fail "the profile's type is no subclass of application/json"
cp "$share/applications/orvane.desktop" "$data/applications/"
update-desktop-database "$data/applications"
files=$scratch/files
rm -rf "$files"
mkdir -p "$files"
cp "$here/tests/expected/dwell_rise_dwell_return/design.orvane" "$files/design.orvane"
cp "$files/design.orvane" "$files/design"  # no name to go by: the content decides
printf '{"format":"orvane-profile","version":1}\n' >"$files/compact"
printf '{"format": "other"}\n' >"$files/other"
# GIO offers a desktop entry only when its program is on PATH.
in_data() { PATH=$root/usr/bin:$PATH XDG_DATA_HOME=$data XDG_DATA_DIRS=$data "$@"; }
type_of() { in_data gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
for file in design.orvane design compact; do
  type=$(type_of "$files/$file")
  [ "$type" = application/x-orvane-profile ] || fail "$file is taken for '$type'"
done
type=$(type_of "$files/other")
[ "$type" != application/x-orvane-profile ] || fail "a JSON file of another format is taken for a profile"
opener=$(in_data gio mime application/x-orvane-profile | sed -n 1p)
[[ $opener == *orvane.desktop* ]] || fail "the profile's type opens with: $opener"
echo "deb test: *.orvane and profiles by content are application/x-orvane-profile, opened by orvane.desktop"
