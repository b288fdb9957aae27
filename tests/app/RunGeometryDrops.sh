#!/bin/sh
# Page items dropped from the panel job's document onto rows of the panel become the rows'
# stored geometry, in the data source's asset folder, each run in a folder of this run's own
# removed when it ends:
#   1. records "K/1" and "K-1" each get a file of their own;
#   2. the groups of two names of 131 characters that differ in their last one each get a
#      folder of their own;
#   3. with a file where the asset folder should be, the drop is told as not stored.
#   RunGeometryDrops.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-geometry-drops-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
prices=$(dirname "$0")/../../examples/panels/make-prices.lua

fail() {
    echo "FAILED: $*"
    exit 1
}

# drop NAME Y1 Y2 [option]...: the page's frame dropped onto the rows at Y1, then at Y2, with
# the data in NAME.csv; what the asset folder holds afterwards in NAME.assets.
drop() {
    name=$1 first=$2 second=$3 wanted=0
    shift 3
    [ "$name" = blocked ] && wanted=1
    printf 'alert 1\nclick page 1 100 100\ndrag page 1 100 100 to 0x8cc02 40 %s\nclick page 1 100 100\ndrag page 1 100 100 to 0x8cc02 40 %s\n' \
        "$first" "$second" >"$folder/$name.txt"
    mkdir -p "$folder/$name.ws"
    # The price list of examples/panels, made on the data, is the document in front.
    "$host" --sandbox "$folder/$name" script "$folder/$name.ws" "$prices" --data "Catalogue=$folder/$name.csv" \
        --save "$folder/$name.ws/Prices.tzdoc" >"$folder/$name.made" 2>&1 ||
        fail "$name: the price list was not made ($(tail -3 "$folder/$name.made"))"
    "$host" --sandbox "$folder/$name" --trace --user "$folder/$name.txt" panel "$folder/$name.ws" \
        --data "Catalogue=$folder/$name.csv" --document "$folder/$name.ws/Prices.tzdoc" "$@" \
        >"$folder/$name.out" 2>&1
    status=$?
    [ $status -eq $wanted ] || fail "$name: the panel job ended with $status ($(tail -3 "$folder/$name.out"))"
    [ -d "$folder/$name.ws/Catalogue/Assets" ] || return 0
    [ "$(sed -n '/^The drag record/,/after the drags/p' "$folder/$name.out" | grep -c 'drag end dropped')" -eq 2 ] ||
        fail "$name: not both drops were made"
    (cd "$folder/$name.ws/Catalogue/Assets" && ls -1) >"$folder/$name.assets" || fail "$name: no asset folder"
}

printf 'SKU,Name,Price\nK/1,One,1\nK-1,Two,2\n' >"$folder/keys.csv"
drop keys 30 50
[ "$(cat "$folder/keys.assets")" = "$(printf 'K-1\nK[fs]1')" ] ||
    fail "K/1 and K-1 do not keep files of their own: $(cat "$folder/keys.assets")"

long=$(printf '%0131d' 0 | tr 0 x)
printf 'SKU,Name,Price\nK1,%s1,1\nK2,%s2,2\n' "$long" "$long" >"$folder/groups.csv"
drop groups 30 70 --group Name
[ "$(wc -l <"$folder/groups.assets")" -eq 2 ] || fail "the two long groups share a folder: $(cat "$folder/groups.assets")"
while read -r group; do
    [ -f "$folder/groups.ws/Catalogue/Assets/$group/Group Geometry" ] || fail "no geometry in the folder $group"
done <"$folder/groups.assets"
# The sandbox made by a first run, its asset folder then taken by a file.
printf 'SKU,Name,Price\nK1,One,1\n' >"$folder/blocked.csv"
mkdir -p "$folder/blocked.ws"
"$host" --sandbox "$folder/blocked" --trace --user "$folder/keys.txt" panel "$folder/blocked.ws" --data "Catalogue=$folder/blocked.csv" \
    >/dev/null 2>&1
rm -rf "$folder/blocked.ws/Catalogue/Assets"
echo "not a folder" >"$folder/blocked.ws/Catalogue/Assets"
drop blocked 30 30
grep -q 'alert error [^"]*"The page items could not be stored for [\]"K1[\]": their library file could not be written[.]"' \
    "$folder/blocked.out" || fail "a drop that could not be stored was not told: $(grep ' alert' "$folder/blocked.out")"
grep -q '^Failed: line 3 (drag page 1 [^)]*): The page items could not be stored for "K1"' "$folder/blocked.out" ||
    fail "the failed drop's line is not named: $(grep -A1 '^Failed' "$folder/blocked.out")"
echo "geometry drops: a file per record key and a folder per group value"
