#!/bin/sh
# The commands of examples/versions on a copy of the examples in a folder of this run's own,
# removed when it ends, then the versions job on the example's document with the example's
# set-up.txt and more of the user's lines after it; the versions job's output is printed.
#   RunVersionsExample.sh [--instead] [--png FILE] <host> <examples> <more lines file> [<versions file>]
#     With --instead the lines take the place of set-up.txt: the document's versions are not
#     set up; --png FILE writes the versions panel's picture. With a versions file, the copy
#     holds it as its catalogue's versions.csv, as a user's own data would.
set -u
setup=set-up.txt
if [ "$1" = --instead ]; then
    setup=
    shift
fi
picture=
if [ "$1" = --png ]; then
    picture=$2
    shift 2
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-versions-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 more=$3
cp -R "$2/versions" "$2/catalogue" "$folder/" || exit 1
if [ $# -ge 4 ]; then cp "$4" "$folder/catalogue/versions.csv" || exit 1; fi
cd "$folder/versions" || exit 1
data="Market Versions=../catalogue/versions.csv"
run() {
    "$host" --sandbox "$folder/sandbox" "$@" >>"$folder/runs.out" 2>&1 || {
        echo "RunVersionsExample.sh: $* failed: $(tail -3 "$folder/runs.out")"
        exit 1
    }
}
run script workspace install-preset.lua --data "$data" --key SKU
run --trace --user load-preset.txt panel workspace --data "$data"
run script workspace make-document.lua
cat $setup "$more" >"$folder/user.txt" || exit 1
"$host" --sandbox "$folder/sandbox" --trace --user "$folder/user.txt" versions workspace --data "$data" \
    --document "Market Versions.tzdoc" ${picture:+--png "$picture"}
