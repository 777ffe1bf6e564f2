#!/usr/bin/env bash
# Every translatable text of the window is in each catalogue as it stands:
# lupdate run over app/ and graph/ on a copy of each .ts file changes nothing
# (no new source string without its entry, no entry whose source is gone).
#   translations_current.sh LUPDATE SOURCE_DIR SCRATCH_DIR
set -euo pipefail
lupdate=$1
source_dir=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
status=0
for ts in "$source_dir"/app/translations/orvane_*.ts; do
  name=$(basename "$ts")
  language=${name#orvane_}
  language=${language%.ts}
  cp "$ts" "$scratch/$name"
  (cd "$source_dir" && "$lupdate" -silent -no-obsolete -locations none -I . -source-language en \
     -target-language "$language" app graph -ts "$scratch/$name")
  if ! cmp -s "$ts" "$scratch/$name"; then
    echo "translations: $name is not current with the sources:" >&2
    diff -u "$ts" "$scratch/$name" >&2 || true
    status=1
  fi
done
exit $status
