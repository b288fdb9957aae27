#!/bin/sh
# Combined data sources built in the host program's dialogs, as the user does: "Details" made
# from a delimited text file through File > New and the chooser, then "CatalogueDetails" through
# the combined data source dialog (members added, dragged onto the relationships, conditions
# set), printed by the panel job's --sources and its rows compared with sqlite3's joins of the
# same files. Each run in a folder of its own, removed when it ends.
#   RunCombinedSources.sh <host> <example>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-combined-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1 example=$2
. "$(dirname "$0")/CatalogueData.sh"

fail() {
    echo "FAILED: $*"
    exit 1
}

# run NAME USER-FILE: the panel job with --sources in a sandbox of its own; its output in NAME.out.
run() {
    "$host" --sandbox "$folder/$1" --trace --user "$2" panel "$folder/$1/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --sources >"$folder/$1.out" 2>&1
    status=$?
    [ $status -eq "${3:-0}" ] || fail "$1: the panel job ended with $status ($(tail -3 "$folder/$1.out"))"
}

# rows NAME SOURCE: the rows --sources printed for SOURCE, as "datasource|Catalogue.SKU|Details.SKU|Details.Detail".
rows() {
    awk -v source="  \"$2\" " '
        index($0, source) == 1 { inside = 1; next }
        /^  "/ { inside = 0 }
        inside && /^      / {
            sub(/^      /, "")
            n = split($0, fields, / \| /)
            delete value
            for (i = 1; i <= n; i++) {
                at = index(fields[i], "=")
                value[substr(fields[i], 1, at - 1)] = substr(fields[i], at + 1)
            }
            print value["datasource"] "|" value["Catalogue.SKU"] "|" value["Details.SKU"] "|" value["Details.Detail"]
        }' "$folder/$1.out"
}

# joined QUERY: sqlite3's answer over the catalogue (p) and Details.csv (s).
joined() {
    sqlite3 -batch -separator '|' :memory: ".import --csv '$example/products.csv' p" \
        ".import --csv '$folder/Details.csv' s" "$1" || fail "sqlite3 could not join the files"
}

# The lines of the dialogs that build the combined source; $1 the 528 lines for Details.
combined_lines() {
    cat <<EOF
chooser "$folder/Details.csv"
menu "Main:File:New:New Data Source:New Delimited text file Data Source..."
dialog 524: set 0x8cc97 "CatalogueDetails"; set 0xe5485 "datasource"; click 0x8cca7; click 0x8cca7; drag 0xa42af 50 25 to 0xa42ad 50 5; drag 0xa42af 50 45 to 0xa42ad 50 5; ok
dialog 526: choose 0x146cd5 "Catalogue"; ok
dialog 526: choose 0x146cd5 "Details"; ok
dialog 528: ok
$1
menu "Main:File:New:New Data Source:New Combined Data Source..."
EOF
}

# 1. Catalogue dragged onto the empty tree, Details onto the Catalogue row, joined by SKU.
{ echo 'SKU,Name,Detail'; tail -n +2 "$example/specs.csv"; } >"$folder/Details.csv" || exit 1
combined_lines 'dialog 528: choose 0xa427e #1; click 0x8cca7; ok
dialog 530: ok
dialog 530: choose 0x146cd5 "Details.SKU"; choose 0x146cd6 "is"; choose 0x146cd8 "Catalogue.SKU"; ok' >"$folder/by-sku.txt"
run by-sku "$folder/by-sku.txt"
grep -q '^  "Details" (File)$' "$folder/by-sku.out" || fail "no data source Details made through the File item"
for line in '    member "Catalogue": fields "Catalogue\.", ' '    member "Details": fields "Details\.", ' \
    '    link [0-9]*: parent -1, source "Catalogue", join type 0, condition none$' \
    '    link [0-9]*: parent [0-9]*, source "Details", join type 0, condition and(Details\.SKU is Catalogue\.SKU)$'; do
    grep -q "^$line" "$folder/by-sku.out" || fail "by SKU: no line \"$line\" in: $(sed -n '/The data sources/,/panel, from/p' "$folder/by-sku.out")"
done
[ "$(grep -c ' alert error' "$folder/by-sku.out")" -eq 0 ] || fail "by SKU: an error alert: $(grep ' alert error' "$folder/by-sku.out")"
got=$(rows by-sku CatalogueDetails | cut -d'|' -f2-)
want=$(joined "SELECT p.SKU, s.SKU, s.Detail FROM p LEFT JOIN s ON s.SKU = p.SKU ORDER BY p.rowid, s.rowid")
[ "$got" = "$want" ] || fail "by SKU: the rows
$got
are not sqlite3's LEFT JOIN
$want"

# 10. An or tree (SKU or Name) over rows that match one product twice and another by name
# alone; join type 0 gives each product's first match on its own row, further matches below
# it: as a whole the LEFT JOIN; join type 1 heads each product by a row of its own, its
# matches below it.
printf 'SKU,Name,Detail\nTB-100,Brass Lamp,first\nTB-700,Oak Desk Lamp,second\nTB-900,Linen Cushion,by name\n' >"$folder/Details.csv"
or_tree='click 0x8cca7; click 0x8cca7; ok
dialog 530: check 0xa42bc; ok
dialog 530: choose 0x146cd5 "Details.SKU"; choose 0x146cd6 "is"; choose 0x146cd8 "Catalogue.SKU"; ok
dialog 530: choose 0x146cd5 "Details.Name"; choose 0x146cd6 "is"; choose 0x146cd8 "Catalogue.Name"; ok'
combined_lines "dialog 528: choose 0xa427e #1; $or_tree" >"$folder/or-0.txt"
combined_lines "dialog 528: choose 0xa427f #1; choose 0xa427e #1; $or_tree" >"$folder/or-1.txt"
run or-0 "$folder/or-0.txt"
run or-1 "$folder/or-1.txt"
grep -q 'join type 0, condition or(Details\.SKU is Catalogue\.SKU, Details\.Name is Catalogue\.Name)$' "$folder/or-0.out" ||
    fail "join type 0: no or tree in: $(grep '    link' "$folder/or-0.out")"
grep -q 'join type 1, condition or(Details\.SKU is Catalogue\.SKU, Details\.Name is Catalogue\.Name)$' "$folder/or-1.out" ||
    fail "join type 1: no or tree in: $(grep '    link' "$folder/or-1.out")"
on='s.SKU = p.SKU OR s.Name = p.Name'
left=$(joined "SELECT p.SKU, s.SKU, s.Detail FROM p LEFT JOIN s ON $on ORDER BY p.rowid, s.rowid")
first=$(joined "SELECT p.SKU, s.SKU, s.Detail FROM p LEFT JOIN s ON s.rowid = (SELECT s.rowid FROM s WHERE $on ORDER BY s.rowid LIMIT 1) ORDER BY p.rowid")
got=$(rows or-0 CatalogueDetails | grep '^Catalogue|' | cut -d'|' -f2-)
[ "$got" = "$first" ] || fail "join type 0: the products' rows
$got
are not the LEFT JOIN keeping each product's first match
$first"
got=$(rows or-0 CatalogueDetails | cut -d'|' -f2-)
[ "$got" = "$left" ] || fail "join type 0: the rows
$got
are not the LEFT JOIN
$left"
# Join type 1: a product's own row stands for it only when nothing matches it.
heads=$(rows or-1 CatalogueDetails | grep -c '^Catalogue|')
[ "$heads" -eq 3 ] || fail "join type 1: $heads product rows, not 3"
got=$(rows or-1 CatalogueDetails | awk -F'|' '
    $1 == "Catalogue" { if (pending != "") print pending; pending = $2 "||" ; next }
    { pending = ""; print $2 "|" $3 "|" $4 }
    END { if (pending != "") print pending }')
[ "$got" = "$left" ] || fail "join type 1: the matches (or the product alone)
$got
are not the LEFT JOIN
$left"

# 2. Bad input: the chooser cancelled: no data source, no alert; a file without the key field:
# the provider's alert, nothing saved; Cancel in the combined dialog after the drags: no data
# source, no folder.
printf 'chooser cancel\nmenu "Main:File:New:New Data Source:New Delimited text file Data Source..."\n' >"$folder/cancel.txt"
run cancel "$folder/cancel.txt"
[ "$(grep -c '^  "' "$folder/cancel.out")" -eq 1 ] || fail "cancelled chooser: $(sed -n '/The data sources/,/panel, from/p' "$folder/cancel.out")"
grep -q 'chooser open-file .* -> cancel' "$folder/cancel.out" || fail "cancelled chooser: no chooser was shown"
grep -q ' alert error' "$folder/cancel.out" && fail "cancelled chooser: an alert: $(grep ' alert error' "$folder/cancel.out")"
printf 'Code,Name\nA-1,One\n' >"$folder/NoKey.csv"
printf 'chooser "%s"\nmenu "Main:File:New:New Data Source:New Delimited text file Data Source..."\n' "$folder/NoKey.csv" >"$folder/nokey.txt"
run nokey "$folder/nokey.txt" 1
grep -q '^Failed: line 2 (menu "Main:File:New:New Data Source:New Delimited text file Data Source..."): [^\n]*SKU' "$folder/nokey.out" ||
    fail "no key field: the line is not named as failed: $(grep -A1 '^Failed' "$folder/nokey.out")"
grep -q ' alert error .*SKU' "$folder/nokey.out" || fail "no key field: no alert naming it: $(grep ' alert' "$folder/nokey.out")"
grep -q '^  "NoKey"' "$folder/nokey.out" && fail "no key field: the data source was made"
[ -e "$folder/nokey/Workspace/NoKey" ] && fail "no key field: its folder was made"
{ echo 'SKU,Name,Detail'; tail -n +2 "$example/specs.csv"; } >"$folder/Details.csv" || exit 1
combined_lines 'dialog 528: ok' | sed 's/drag 0xa42af 50 45 to 0xa42ad 50 5; ok$/drag 0xa42af 50 45 to 0xa42ad 50 5; cancel/' >"$folder/cancel-524.txt"
run cancel-524 "$folder/cancel-524.txt"
grep -q 'dialog close 524 "Combined Data Source" cancel' "$folder/cancel-524.out" || fail "the combined dialog was not cancelled"
grep -q 'drag end dropped' "$folder/cancel-524.out" || fail "cancel after the drags: nothing was dragged"
grep -q '^  "CatalogueDetails"' "$folder/cancel-524.out" && fail "cancel after the drags: the combined source was made"
[ -e "$folder/cancel-524/Workspace/CatalogueDetails" ] && fail "cancel after the drags: its folder was made"
echo "combined sources: built in the dialogs and joined as sqlite3 joins them"
