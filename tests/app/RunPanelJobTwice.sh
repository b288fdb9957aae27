#!/bin/sh
# The panel job twice on one sandbox, in a folder of this run's own, removed when it ends.
#   RunPanelJobTwice.sh <host> <example> <first user file> <second user file>
#     The first run takes the first file's lines on the catalogue's panel; the count its
#     filter left ("2/3") must be what csvsql counts over products.csv for Price > 20. The
#     second run, on the same sandbox, finds the panel restored and takes the second file's.
#     Both runs' output is printed, the second after "Second run:".
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-panel-twice-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2 first=$3 second=$4
. "$(dirname "$0")/CatalogueData.sh"

fail() {
    echo "RunPanelJobTwice.sh: $*"
    exit 1
}

"$host" --sandbox "$folder/sandbox" --trace --user "$first" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" >"$folder/first.txt" 2>&1 ||
    fail "the first run failed: $(tail -3 "$folder/first.txt")"
cat "$folder/first.txt"
export SQLALCHEMY_SILENCE_UBER_WARNING=1
shown=$(csvsql --query "select count(*) from products where Price > 20" "$example/products.csv" 2>/dev/null | tail -1)
total=$(csvsql --query "select count(*) from products" "$example/products.csv" 2>/dev/null | tail -1)
grep -qF "overlays: \"$shown/$total\"" "$folder/first.txt" || fail "csvsql counts $shown of $total records over 20"
echo "csvsql agrees: $shown/$total"

"$host" --sandbox "$folder/sandbox" --trace --user "$second" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" >"$folder/second.txt" 2>&1 ||
    fail "the second run failed: $(tail -3 "$folder/second.txt")"
echo "Second run:"
cat "$folder/second.txt"
