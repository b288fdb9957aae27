#!/bin/sh
# The table and column options of examples/tables/sizes-update.txt set and then undone, on a
# copy of the example in a folder of this run's own, removed when it ends: the sizes table
# placed by place-sizes.lua, its options set through the dialogs from the panel's flyout and
# the three steps undone (one line "undo 3"), is as it was placed, cells, widths and label.
#   RunTableOptionsUndone.sh <host> <examples>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-table-options-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
cp -R "$2/tables" "$folder/tables" && cd "$folder/tables" || exit 1
fail() {
    echo "RunTableOptionsUndone.sh: $*"
    exit 1
}
"$host" --sandbox "$folder/sandbox" script workspace place-sizes.lua --data Cushions=cushions.csv --key SKU \
    --fields sizes-fields.xml >"$folder/place.out" 2>&1 || fail "the table was not placed: $(tail -3 "$folder/place.out")"
# Every line of the example but its update, then the three option steps undone.
grep -v 'Update Document' sizes-update.txt | sed '$d' >"$folder/undone.txt" && echo "undo 3" >>"$folder/undone.txt"
"$host" --sandbox "$folder/sandbox" --trace --user "$folder/undone.txt" panel workspace --data Cushions=cushions.csv \
    --document Sizes.tzdoc --save Undone.tzdoc
table() {
    "$host" --sandbox "$folder/sandbox" dump "$1" | sed -n '/^table uid/,/^Versions/p'
}
[ -n "$(table Sizes.tzdoc)" ] || fail "Sizes.tzdoc holds no table"
[ "$(table Undone.tzdoc)" = "$(table Sizes.tzdoc)" ] || fail "undone, the table differs: $(table Undone.tzdoc)"
echo "The table and column options undone: the table is as it was placed"
