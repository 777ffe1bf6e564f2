#!/usr/bin/env bash
# The bash completion of orvane-table against the program's own --help: it
# offers exactly the options the help lists and exactly the --type names, and
# file names where a file is expected; --export offers the targets --list-targets lists,
# --write the formats --list-formats lists.
#   completion_test.sh ORVANE_TABLE COMPLETION_FILE
set -euo pipefail
tool=$1 completion=$2
fail() { echo "completion: $*" >&2; exit 1; }

# shellcheck source=/dev/null
source "$completion"
# Completes the words given, the last one being the word under the cursor;
# prints the offers one a line, sorted.
offers() {
  COMP_WORDS=("$tool" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _orvane_table
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

help=$("$tool" --help)
options=$(grep -oE '^  (-[a-z], )?--[a-z-]+' <<<"$help" | tr -d ',' | tr ' ' '\n' | sed '/^$/d' | sort)
types=$(sed -n 's/^  --type TYPE .*: //p' <<<"$help" | sed 's/ or /, /' | tr -d ' ' | tr ',' '\n' | sort)
[ -n "$options" ] && [ -n "$types" ] || fail "nothing read from --help"

[ "$(offers -)" = "$options" ] || fail "offers for '-': $(offers - | xargs), the help lists: $(xargs <<<"$options")"
[ "$(offers --w)" = "$(printf -- '--write\n--write-profile\n--write-samples')" ] || fail "offers for '--w': $(offers --w | xargs)"
[ "$(offers --type '')" = "$types" ] || fail "offers for --type: $(offers --type '' | xargs), the help lists: $(xargs <<<"$types")"
[ "$(offers --report --type n)" = "$(printf 'natural\nnot-a-knot')" ] || fail "offers for --type n: $(offers --type n | xargs)"
[ -z "$(offers --range '')" ] || fail "offers for --range: $(offers --range '' | xargs)"
targets=$("$tool" --list-targets | tail -n +2 | cut -f1 | sort)
[ -n "$targets" ] || fail "nothing read from --list-targets"
[ "$(offers --export '')" = "$targets" ] || fail "offers for --export: $(offers --export '' | xargs), --list-targets lists: $(xargs <<<"$targets")"
formats=$("$tool" --list-formats | sort)
[ -n "$formats" ] || fail "nothing read from --list-formats"
[ "$(offers --write '')" = "$formats" ] || fail "offers for --write: $(offers --write '' | xargs), --list-formats lists: $(xargs <<<"$formats")"
[ "$(offers --convention '')" = "$(printf 'inclusive\nperiodic')" ] || fail "offers for --convention: $(offers --convention '' | xargs)"
[ -z "$(offers --cycle-time '')" ] || fail "offers for --cycle-time: $(offers --cycle-time '' | xargs)"
[ -z "$(offers --jump-tolerance '')" ] || fail "offers for --jump-tolerance: $(offers --jump-tolerance '' | xargs)"
[ -z "$(offers --slave-period '')" ] || fail "offers for --slave-period: $(offers --slave-period '' | xargs)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/points.csv" "$scratch/design.orvane"
[ "$(offers "$scratch/po")" = "$scratch/points.csv" ] || fail "offers for a file name: $(offers "$scratch/po" | xargs)"
[ "$(offers --write-profile "$scratch/de")" = "$scratch/design.orvane" ] || fail "offers for --write-profile"
[ "$(offers --write-samples "$scratch/po")" = "$scratch/points.csv" ] || fail "offers for --write-samples"
[ "$(offers --export codesys "$scratch/po")" = "$scratch/points.csv" ] || fail "offers for the --export file"
[ "$(offers --write samples "$scratch/po")" = "$scratch/points.csv" ] || fail "offers for the --write file"
echo "completion: the options and types of --help, and file names"
