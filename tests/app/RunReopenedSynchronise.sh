#!/bin/sh
# A data source loaded by one run of the script job and synchronised by the next, each run a
# process of its own, in a folder of this run's own, removed when it ends:
#   RunReopenedSynchronise.sh <host>
# The row hashes the first run keeps beside the snapshot are its user's alone (mode 600). The
# second run's synchronisation, with 2% of the rows changed, counts and saves what a second
# copy of the workspace, its hashes taken away, does by comparing every row's cells. Hashes
# left from an earlier save beside a snapshot saved since are not trusted: were they, rows
# changed back would count as unchanged.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-reopened-sync-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

# 3,000 products; the second file changes the name of every 50th.
awk 'BEGIN { print "SKU,Name,Colour,Price,Notes";
             for (i = 1; i <= 3000; i++) printf "TB-%05d,Product %d,Colour %d,%d.%02d,\"Note, %d\"\n", i, i * 7, i % 13, i % 97, i % 100, i }' >a.csv
awk -F, 'NR > 1 && (NR - 1) % 50 == 0 { sub(/,Product /, ",Changed ") } { print }' a.csv >b.csv

cat >sync.lua <<'LUA'
local counts = DATASOURCE.get('P'):synchronizewithsource()
print(string.format('changed %d added %d deleted %d unchanged %d', counts.changed, counts.added, counts.deleted,
                    counts.unchanged))
LUA
cat >dump.lua <<'LUA'
local set = DATASOURCE.get('P'):getrecordset()
for i = 1, set:size() do
    local record = set:getrecord(i)
    local parts = {}
    for _, name in ipairs({'SKU', 'Name', 'Colour', 'Price', 'Notes'}) do
        local field = record:field(name)
        parts[#parts + 1] = field:content() .. '=' .. tostring(field:getupdatestate())
    end
    print(table.concat(parts, ';'))
end
LUA
: >empty.lua

run() { # workspace script output
    "$host" --sandbox "$folder/sandbox" script "$1" "$2" --data "P=$folder/f.csv" --key SKU >"$3" 2>err.txt ||
        { cat "$3" err.txt; fail "the script job on $1 with $2 ended with $?"; }
}

cp a.csv f.csv
run ws empty.lua loaded.txt
hashes=$(find ws -name 'Snapshot.dat.rowhashes')
[ -n "$hashes" ] && [ -f "$hashes" ] || fail "the first load kept no row hashes beside its snapshot"
[ "$(stat -c %a "$hashes")" = 600 ] || fail "the row hashes' file may be read by others: $(stat -c %a "$hashes")"

cp -a ws cells
find cells -name 'Snapshot.dat.rowhashes' -exec rm {} +
cp b.csv f.csv
run ws sync.lua synced.txt
run cells sync.lua synced-cells.txt
echo 'changed 60 added 0 deleted 0 unchanged 2940' >expected.txt
cmp -s expected.txt synced.txt || { cat synced.txt; fail "the reopened synchronisation's counts"; }
cmp -s synced.txt synced-cells.txt || { cat synced-cells.txt; fail "the counts without the hashes"; }
[ "$(stat -c %a "$hashes")" = 600 ] || fail "the row hashes saved again may be read by others"
run ws dump.lua dumped.txt
run cells dump.lua dumped-cells.txt
[ "$(wc -l <dumped.txt)" -eq 3000 ] || fail "the dump holds $(wc -l <dumped.txt) records"
cmp -s dumped.txt dumped-cells.txt || { diff dumped.txt dumped-cells.txt | head; fail "what the two saved"; }

# The hashes of the snapshot of b.csv, put back beside the one saved after a.csv came back.
cp -p "$hashes" hashes-of-b
cp a.csv f.csv
run ws sync.lua back.txt
cp -p hashes-of-b "$hashes"
cp b.csv f.csv
run ws sync.lua again.txt
cmp -s expected.txt again.txt || { cat again.txt; fail "hashes older than the snapshot were trusted"; }
echo "reopened synchronise passed"
