#!/bin/sh
# A panel job whose synchronisation fails, in a folder of this run's own, removed when it ends:
# the data source made from its file by a first run (status 0), the file then given a key twice;
# the second run's flyout Synchronize Data Source shows the error, the run goes on, names the
# line that failed with the error and ends with status 1.
#   RunFailedSync.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-failed-sync-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

printf 'SKU,Name,Price\nW-1,Rioja,10\nW-2,Soave,12\n' >"$folder/wines.csv"
"$host" --sandbox "$folder/sandbox" panel "$folder/sandbox/Workspace" --data "Wines=$folder/wines.csv" \
    >"$folder/first.txt" 2>&1 || fail "the first run ended with $?: $(tail -3 "$folder/first.txt")"
printf 'SKU,Name,Price\nW-1,Rioja,10\nW-1,Soave,12\n' >"$folder/wines.csv"
printf 'panel Wines: flyout\nmenu "Synchronize Data Source"\n' >"$folder/sync.txt"
"$host" --sandbox "$folder/sandbox" --trace --user "$folder/sync.txt" panel "$folder/sandbox/Workspace" \
    --data "Wines=$folder/wines.csv" >"$folder/second.txt" 2>&1
status=$?
[ $status -eq 1 ] || fail "the failed synchronisation ended with $status: $(tail -3 "$folder/second.txt")"
grep -qF 'Failed: line 2 (menu "Synchronize Data Source"): The key fields do not identify every record' \
    "$folder/second.txt" || fail "the failed line is not named: $(grep -A2 'Failed' "$folder/second.txt")"
grep -qx '1 step(s) failed.' "$folder/second.txt" || fail "the failed steps are not counted"
# The run went on: the panel after the lines is shown, its rows as the snapshot kept them.
grep -q '^The panel of Wines, from row 0:' "$folder/second.txt" || fail "the run stopped at the failure"
echo "failed synchronisation passed"
