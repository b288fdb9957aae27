#!/bin/sh
# A combined data source kept across restarts, as the user builds and edits it in the host
# program's dialogs, each run on the same sandbox, in a folder of this run's own removed when
# it ends:
#   1. "CatalogueDetails" over the catalogue and "Details" (a delimited text file), its data
#      source field named "origin", joined by SKU;
#   2. after a restart its members and field are there; its relationship edited through the
#      panel information's Edit button to join type 1: the rows follow at once;
#   3. after another restart the six rows of the new join are there, from the snapshot;
#   4. "Outer" made over "CatalogueDetails"; adding "Outer" to CatalogueDetails is refused,
#      the way round named, and nothing is saved;
#   5. "Details" deleted through its panel information's Delete, CatalogueDetails
#      synchronised: the member is named as not found.
#   RunCombinedSourceKept.sh <host> <example>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-combined-kept-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
. "$(dirname "$0")/CatalogueData.sh"

fail() {
    echo "FAILED: $*"
    exit 1
}

# run NAME [STATUS]: the panel job with --sources on the sandbox, the lines in NAME.txt; output in
# NAME.out; it ends with STATUS (0 unless given).
run() {
    "$host" --sandbox "$folder/sandbox" --trace --user "$folder/$1.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --sources >"$folder/$1.out" 2>&1
    status=$?
    [ $status -eq "${2:-0}" ] || fail "$1: the panel job ended with $status ($(tail -3 "$folder/$1.out"))"
}
sources() { sed -n '/^The data sources:/,/panel, from/p' "$folder/$1.out"; }
# The members --sources printed for the data source $2 after run $1.
members() {
    awk -v source="  \"$2\" " 'index($0, source) == 1 { inside = 1; next } /^  "/ { inside = 0 }
        inside && /^    member / { print }' "$folder/$1.out"
}
# The lines that open CatalogueDetails' information dialog and press its Edit button.
edit_lines() {
    cat <<EOF
dialog 278: click 0x8cc76; ok
menu "Main:File:New:New Data Source:CatalogueDetails"
panel CatalogueDetails: click 0x8cc77
EOF
}

{ echo 'SKU,Name,Detail'; tail -n +2 "$example/specs.csv"; } >"$folder/Details.csv" || exit 1
cat >"$folder/make.txt" <<EOF
chooser "$folder/Details.csv"
menu "Main:File:New:New Data Source:New Delimited text file Data Source..."
dialog 524: set 0x8cc97 "CatalogueDetails"; set 0xe5485 "origin"; click 0x8cca7; click 0x8cca7; drag 0xa42af 50 25 to 0xa42ad 50 5; drag 0xa42af 50 45 to 0xa42ad 50 5; ok
dialog 526: choose 0x146cd5 "Catalogue"; ok
dialog 526: choose 0x146cd5 "Details"; ok
dialog 528: ok
dialog 528: choose 0xa427e #1; click 0x8cca7; ok
dialog 530: ok
dialog 530: choose 0x146cd5 "Details.SKU"; choose 0x146cd6 "is"; choose 0x146cd8 "Catalogue.SKU"; ok
menu "Main:File:New:New Data Source:New Combined Data Source..."
EOF
run make
sources make | grep -q '^    rows (3):' || fail "made: not three joined rows: $(sources make)"

{ echo 'dialog 528: choose 0xa427f #1; ok'; echo 'dialog 524: click 0xa42ad 50 25; click 0xe54a2; ok'; edit_lines; } >"$folder/edit.txt"
run edit
sources edit | grep -q '^    data source field "origin"$' || fail "restarted: the data source field is not \"origin\": $(sources edit)"
[ "$(members edit CatalogueDetails | wc -l)" -eq 2 ] || fail "restarted: the members are gone: $(sources edit)"
sources edit | grep -q 'source "Details", join type 1, ' || fail "edited: not join type 1: $(sources edit)"
sources edit | grep -q '^    rows (6):' || fail "edited: the rows are not the new join's six: $(sources edit)"

echo 'hover 40 30' >"$folder/restart.txt"
run restart
sources restart | grep -q '^    rows (6):' || fail "restarted after the edit: not six rows: $(sources restart)"

cat >"$folder/cycle.txt" <<EOF
dialog 524: set 0x8cc97 "Outer"; click 0x8cca7; drag 0xa42af 50 25 to 0xa42ad 50 5; ok
dialog 526: choose 0x146cd5 "CatalogueDetails"; ok
dialog 528: ok
menu "Main:File:New:New Data Source:New Combined Data Source..."
dialog 524: click 0x8cca7; ok; cancel
dialog 526: choose 0x146cd5 "Outer"; ok
$(edit_lines)
EOF
run cycle
grep -q 'alert error [^"]*"The combined data source would take its records from itself: CatalogueDetails -> Outer -> CatalogueDetails[.]' "$folder/cycle.out" ||
    fail "the cycle was not refused by its way round: $(grep ' alert' "$folder/cycle.out")"
grep -q 'dialog close 524 "Combined Data Source" cancel' "$folder/cycle.out" || fail "the refused dialog did not stay open"
[ "$(members cycle CatalogueDetails | wc -l)" -eq 2 ] || fail "the refused member was kept: $(members cycle CatalogueDetails)"
grep -q 'name = "Outer"' "$folder/sandbox/Workspace/CatalogueDetails/Data/Datasource.xml" &&
    fail "the refused member was saved"

cat >"$folder/deleted.txt" <<EOF
alert 1
dialog 278: click 0x8cc7d
menu "Main:File:New:New Data Source:Details"
panel Details: click 0x8cc77
dialog 278: click 0x8cc72; ok
menu "Main:File:New:New Data Source:CatalogueDetails"
panel CatalogueDetails: click 0x8cc77
EOF
run deleted 1
grep -A2 '^Failed: line 7 (panel "CatalogueDetails": click 0x8cc77): ' "$folder/deleted.out" | grep -q 'The data source "Details" was not found' ||
    fail "the synchronisation's line is not named as failed: $(grep -A1 '^Failed' "$folder/deleted.out")"
grep -q 'alert modal [^"]*"Delete the data source [\]"Details[\]" with its files' "$folder/deleted.out" ||
    fail "the question does not name the data source: $(grep ' alert modal' "$folder/deleted.out")"
grep -q 'alert [a-z]* [^"]*"[^"]*The data source [\]"Details[\]" was not found[.]' "$folder/deleted.out" ||
    fail "the deleted member was not named as not found: $(grep ' alert' "$folder/deleted.out")"
grep -q 'not in a format that can be read' "$folder/deleted.out" && fail "the deleted member was told as a bad file"
echo "combined source: its field, members and edited join kept, a cycle refused, a deleted member named"
