#!/bin/sh
# A data source whose stored records are damaged, opened by name, in a folder of this run's own,
# removed when it ends: each time its Snapshot.dat is cut short, by DATASOURCE.get in a script,
# by a script job's --data and by a panel job's: the records are read again from the file, the
# damaged file kept aside, and the run says so on its terminal with the file system's paths.
#   RunDamagedStore.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-damaged-store-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

printf 'SKU,Name\nA-1,Lamp\nA-2,Mug\n' >"$folder/shop.csv"
printf 'print(DATASOURCE.get("Shop"):getrecordset():size() .. " records")\n' >"$folder/count.lua"
data="$folder/ws/Shop/Data"
"$host" --sandbox "$folder/sandbox" script "$folder/ws" "$folder/count.lua" --data "Shop=$folder/shop.csv" \
    >"$folder/out.txt" 2>&1 || fail "the data source was not made: $(tail -3 "$folder/out.txt")"

# damaged WHAT KEPT-AS COMMAND...: the snapshot cut short, then the command run; it tells the
# damage once, naming the snapshot and where it was kept, and the records are all there.
damaged() {
    what=$1 kept=$2
    shift 2
    head -c 40 "$data/Snapshot.dat" >"$folder/cut" && mv "$folder/cut" "$data/Snapshot.dat" || exit 1
    "$@" >"$folder/out.txt" 2>"$folder/err.txt" || fail "$what: the run ended with $?: $(tail -3 "$folder/err.txt")"
    told="The records of the data source \"Shop\" could not be read from \"$data/Snapshot.dat\": the file is damaged or incomplete. They were read again from the data source, and the file was kept as \"$data/$kept\"."
    [ "$(grep -cF "$told" "$folder/err.txt")" -eq 1 ] || fail "$what: the damage was not told once: $(cat "$folder/err.txt")"
    grep -q 'Volume:' "$folder/err.txt" && fail "$what: a host path form is shown: $(cat "$folder/err.txt")"
    [ -f "$data/$kept" ] || fail "$what: the damaged file was not kept as $kept"
}
damaged DATASOURCE.get Snapshot.dat.damaged "$host" --sandbox "$folder/sandbox" script "$folder/ws" "$folder/count.lua"
grep -qx '2 records' "$folder/out.txt" || fail "DATASOURCE.get: the records were not read again: $(cat "$folder/out.txt")"
damaged --data "Snapshot.dat.damaged 2" "$host" --sandbox "$folder/sandbox" script "$folder/ws" "$folder/count.lua" \
    --data "Shop=$folder/shop.csv"
damaged panel "Snapshot.dat.damaged 3" "$host" --sandbox "$folder/sandbox" panel "$folder/ws" --data "Shop=$folder/shop.csv"
grep -q '^  A-2 | Mug$' "$folder/out.txt" || fail "panel: the records are not shown: $(cat "$folder/out.txt")"
echo "damaged store passed"
