#!/bin/sh
# A panel's sort outlives the host program: the panel job sorts the catalogue's panel by a
# click on its Name header, and a second run on the same sandbox, the pointer only hovering,
# draws the panel sorted by Name from its first row. The sandbox is this run's own, removed
# when it ends.
#   RunPanelSortRestart.sh <host> <catalogue folder>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-panel-sort-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
catalogue=$2
fail() {
    echo "RunPanelSortRestart.sh: $*"
    exit 1
}
printf 'click 150 10\n' >"$folder/sort.txt"
printf 'hover 5 5\n' >"$folder/hover.txt"
panel() {
    (cd "$folder" && "$host" --sandbox "$folder/sandbox" --trace --user "$1" panel workspace \
        --data Catalogue="$catalogue/products.csv" --key SKU 2>&1)
}
panel "$folder/sort.txt" | grep -q '^  sort: Name ascending$' || fail "the header click did not sort the panel"
again=$(panel "$folder/hover.txt")
echo "$again" | grep -q '^  sort: Name ascending$' || fail "restarted, the panel lost its sort: $(echo "$again" | grep '^  sort:')"
[ "$(echo "$again" | grep -m1 '^  TB-' | cut -c3-8)" = "TB-300" ] ||
    fail "restarted, the panel is not drawn sorted: $(echo "$again" | grep -m1 '^  TB-')"
echo "The panel's sort outlived the restart"
