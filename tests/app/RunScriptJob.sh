#!/bin/sh
# The script job end to end, in a folder of this run's own, removed when it ends.
#   RunScriptJob.sh lua <host> <example>
#     A Lua script over a data source made from the example's products.csv, again over the
#     saved one, a failing script that leaves the CSV and the data source as they were, and
#     one that fails part way over a document it was given to save, which stays as it was.
#   RunScriptJob.sh environment <host> <example>
#     The --separators and --now options: a Lua script prints the system's separators.
#   RunScriptJob.sh prices <host> <example>
#     examples/tables/prices.lua over products.csv: its table sorted by price, a lookup and the
#     report it writes.
#   RunScriptJob.sh links <host> <example>
#     The example's Links.lua over examples/panels' price list opened in front: its links, one
#     re-pointed, the catalogue by price and the positions of its products.
#   RunScriptJob.sh runs <host> <example>
#     Two hundred runs of short scripts of several sizes: every run ends with status 0 and
#     prints what its script made, and none leaves its temporary sandbox behind.
#   RunScriptJob.sh output <host> <example>
#     print and io.write in the order the script wrote them, and print's cells.
#   RunScriptJob.sh sources <host> <example>
#     CSV files the File provider refuses, each named with its reason and nothing made; a
#     --data naming another file for a data source that exists; the Sandbox line and the
#     --user lines the job never ran.
#   RunScriptJob.sh update <host> <example>
#     FRAME:updatecontent() on a field of examples/placing's placed fields: from a data source --data
#     made, from one stored but not open, and failing for one the workspace has not.
#   RunScriptJob.sh javascript <host> <example>
#     A JavaScript file over a copy of examples/placing's placed fields, a failing one, and a file
#     that no runner takes.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-script-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

# Runs the host's script job; its output in out.txt, its errors in err.txt, its status in $status.
run() {
    "$host" --sandbox "$folder/sandbox" script "$@" >out.txt 2>err.txt
    status=$?
}

expect_output() {
    printf '%s\n' "$@" >expected.txt
    cmp -s expected.txt out.txt || { echo "expected:"; cat expected.txt; echo "got:"; cat out.txt err.txt; fail "output"; }
}

# The placed fields of examples/placing, made as its README makes them, in placing/.
place_fields() {
    mkdir placing && cp "$example/../placing/place-fields.lua" "$example/../placing/catalogue-fields.xml" placing/ &&
        (cd placing && "$host" --sandbox "$folder/sandbox" script maker place-fields.lua --data "Catalogue=$example/products.csv" \
            --key SKU --fields catalogue-fields.xml) >placing.txt 2>&1 || { tail placing.txt; fail "place-fields.lua failed"; }
}

case $mode in
lua)
    cp "$example/products.csv" products.csv
    cat >list.lua <<'LUA'
local ds = DATASOURCE.get('Products')
print(ds:size())
local records = ds:getrecordset()
for i = 1, 3 do
  local r = records:getrecord(i)
  print(r:key(), r:field('Name'):content())
end
LUA
    tab=$(printf '\t')
    run ws list.lua --data Products=products.csv
    [ $status -eq 0 ] || { cat err.txt; fail "the first run ended with $status"; }
    expect_output 3 "TB-100${tab}Oak Desk Lamp" "TB-200${tab}Linen Cushion" "TB-300${tab}Ceramic Mug"
    [ -f ws/Products/Data/Datasource.xml ] || fail "the data source was not saved in the workspace"

    run ws list.lua
    [ $status -eq 0 ] || { cat err.txt; fail "the run over the saved source ended with $status"; }
    expect_output 3 "TB-100${tab}Oak Desk Lamp" "TB-200${tab}Linen Cushion" "TB-300${tab}Ceramic Mug"

    before=$(cat products.csv ws/Products/Data/* | cksum)
    printf "print('first')\nerror('boom')\n" >boom.lua
    run ws boom.lua --data Products=products.csv
    [ $status -eq 1 ] || fail "a failing script ended with $status"
    grep -q 'boom.lua, line 2: boom' err.txt || { cat err.txt; fail "the error does not name line 2 and boom"; }
    expect_output first
    [ "$(cat products.csv ws/Products/Data/* | cksum)" = "$before" ] || fail "the CSV or the data source changed"

    # A script that fails part way saves nothing over the document it was given.
    cat >sheet.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 300, pageHeight = 200})
doc:pages(1):textFrames():add({geometricBounds = {20, 20, 60, 280}, contents = 'Kept text'})
LUA
    run ws sheet.lua --save sheet.tzdoc
    [ $status -eq 0 ] && [ -f sheet.tzdoc ] || { cat err.txt; fail "the sheet was not saved ($status)"; }
    kept=$(cksum <sheet.tzdoc)
    cat >spoil.lua <<'LUA'
getdom():documents(1):pages(1):textFrames():add({geometricBounds = {80, 20, 120, 280}, contents = 'Half done'})
error('stopped')
LUA
    run ws spoil.lua --document sheet.tzdoc --save sheet.tzdoc --pdf sheet.pdf
    [ $status -eq 1 ] || fail "the failing script over the sheet ended with $status"
    grep -q 'The script failed: nothing was saved or exported.' err.txt || { cat err.txt; fail "not told that nothing was saved"; }
    [ "$(cksum <sheet.tzdoc)" = "$kept" ] || fail "the failing script's half-done document was saved over the sheet"
    [ ! -e sheet.pdf ] || fail "the failing script's half-done document was exported"

    run ws list.lua --data ../escape=products.csv
    [ $status -eq 1 ] || fail "a data source name leaving the workspace was taken"
    [ ! -e escape ] || fail "a data source was made outside the workspace"
    ;;
environment)
    # The system's separators as --separators sets them; a --now that is no time is refused.
    cp "$example/products.csv" products.csv
    printf "local ds = DATASOURCE.get('Products')\nprint(ds:env('decimalpt') .. '|' .. ds:env('thousandssep'))\n" >env.lua
    "$host" --sandbox "$folder/sandbox" --now 2024-05-06T07:08:09Z --separators , . script ws env.lua \
        --data Products=products.csv >out.txt 2>err.txt
    status=$?
    [ $status -eq 0 ] || { cat err.txt; fail "the run ended with $status"; }
    expect_output ",|."
    "$host" --sandbox "$folder/sandbox" --now 2024-05-06 script ws env.lua >out.txt 2>err.txt
    status=$?
    [ $status -eq 2 ] || fail "a --now without its time of day was taken ($status)"
    grep -q -- "--now takes a time as 2024-05-06T07:08:09Z, not 2024-05-06" err.txt || { cat err.txt; fail "no reason given"; }
    ;;
prices)
    cp "$example/products.csv" products.csv
    tab=$(printf '\t')
    run ws "$example/../tables/prices.lua" --data catalogue=products.csv
    [ $status -eq 0 ] || { cat err.txt; fail "prices.lua ended with $status"; }
    expect_output "Oak Desk Lamp${tab}49.90" "Linen Cushion${tab}24.50" "Ceramic Mug${tab}12.00" "Linen Cushion" \
        Prices.xml
    report="ws/Tabrova Zodi Reports/Prices.xml"
    [ -f "$report" ] || fail "no report in the workspace's reports folder"
    xmllint --noout "$report" || fail "the report is not well-formed"
    [ "$(xmllint --xpath 'count(//entry)' "$report")" = 3 ] || fail "the report does not hold one entry per product"
    [ "$(xmllint --xpath 'string(//entry[1]/keyvalue[@key="Name"]/@value)' "$report")" = "Oak Desk Lamp" ] ||
        fail "the report does not start with the dearest product"
    ;;
runs)
    tab=$(printf '\t')
    mkdir tmp
    n=0
    while [ $n -lt 200 ]; do
        # Texts around the lengths where the end of a run first went wrong (512, 600).
        size=$(( (n * 37) % 1500 + 1 ))
        case $((n % 4)) in
        0) printf "print(#string.rep('a', %d), 'aaa')\n" $size >s.lua ;;
        1) printf "local t = {}\nfor i = 1, %d do t[i] = 'a' end\nprint(#table.concat(t), 'aaa')\n" $size >s.lua ;;
        2) printf 'io.write(#string.rep("a", %d), "\\t")\nio.write("aaa", "\\n")\n' $size >s.lua ;;
        3) printf "local function f(n) return function() return n end end\nlocal g = f(%d)\nprint(g(), 'aaa')\n" \
               $size >s.lua ;;
        esac
        TMPDIR="$folder/tmp" "$host" script ws s.lua >out.txt 2>err.txt
        status=$?
        [ $status -eq 0 ] || { cat s.lua err.txt; fail "run $n ended with $status"; }
        [ "$(cat out.txt)" = "$size${tab}aaa" ] || { cat s.lua out.txt; fail "run $n printed something else"; }
        ! grep -q 'Sanitizer' err.txt || { cat err.txt; fail "run $n: the sanitizers reported"; }
        n=$((n + 1))
    done
    [ -z "$(ls -A tmp)" ] || fail "a run left its sandbox behind: $(ls tmp)"
    ;;
output)
    tab=$(printf '\t')
    cat >order.lua <<'LUA'
print('first')
io.write('second\n', 3, '\n')
io.write('open ')
print('row', true, {}, nil, 4.5)
io.stdout:write('last\n')
print(tostring(true), tostring(nil))
io.write('unended')
LUA
    run ws order.lua
    [ $status -eq 0 ] || { cat err.txt; fail "the script ended with $status"; }
    expect_output first second 3 "open row${tab}${tab}${tab}nil${tab}4.5" last "true${tab}nil" unended
    ! grep -q '^Sandbox:' out.txt || fail "the Sandbox line is in the script's output"
    grep -q '^Sandbox: .*/sandbox$' err.txt || { cat err.txt; fail "no Sandbox line on standard error"; }
    ;;
sources)
    printf 'SKU,Name\nA,one,\n' >trailing.csv
    printf 'SKU,Name\nA,"one\nB,two\n' >quote.csv
    printf 'SKU,Name\nA,o\000ne\n' >nul.csv
    printf "print('ran')\n" >ran.lua
    for csv in trailing quote nul; do
        case $csv in
        trailing) reason='trailing.csv, line 2, column 7: more fields than the header.s 2$' ;;
        quote) reason='quote.csv, line 2, column 3: a quoted field is not closed$' ;;
        nul) reason='nul.csv, line 2, column 4: a NUL character' ;;
        esac
        run ws ran.lua --data D=$csv.csv
        [ $status -eq 1 ] || fail "$csv.csv was taken ($status)"
        grep -q "the data source \"D\" could not be saved: .*$reason" err.txt || { cat err.txt; fail "$csv.csv: no reason"; }
        [ ! -s out.txt ] || fail "the script ran after $csv.csv was refused"
        [ ! -e ws/D ] || fail "a data source was left of $csv.csv"
    done

    cp "$example/products.csv" products.csv
    sed 's/Oak Desk Lamp/Walnut Lamp/' products.csv >other.csv
    run ws ran.lua --data P=products.csv
    [ $status -eq 0 ] || { cat err.txt; fail "the data source was not made"; }
    ! grep -q 'exists in the workspace' err.txt || fail "a new data source was told to exist"
    run ws ran.lua --data P=products.csv
    ! grep -q 'exists in the workspace' err.txt || fail "the data source's own file was told as another"
    run ws ran.lua --data P=other.csv
    [ $status -eq 0 ] || fail "the existing data source was not used ($status)"
    grep -q "the data source \"P\" exists in the workspace and is used as it is, its records read from $folder/products.csv; other.csv is not read" err.txt ||
        { cat err.txt; fail "no word of the data source used"; }
    expect_output ran

    # The Sandbox line goes to standard error in every job; --user lines no question took are
    # named by their numbers; an empty --user file answers nothing.
    "$host" --sandbox "$folder/dump" dump "$folder/none.tzdoc" >dump.txt 2>dump-err.txt
    ! grep -q '^Sandbox:' dump.txt || fail "the dump's Sandbox line is on standard output"
    grep -q '^Sandbox: ' dump-err.txt || fail "the dump's Sandbox line is not on standard error"
    printf '# answers\nalert 2\n\nchooser cancel\n' >answers.txt
    "$host" --sandbox "$folder/sandbox" --user answers.txt script ws ran.lua >out.txt 2>err.txt
    [ $? -eq 0 ] || { cat err.txt; fail "the run with answers failed"; }
    grep -q '^Scripted answers not taken: 2$' out.txt || { cat out.txt; fail "not two answers left"; }
    grep -q '^  line 2 not run: alert 2$' out.txt || { cat out.txt; fail "line 2 is not named"; }
    grep -q '^  line 4 not run: chooser cancel$' out.txt || { cat out.txt; fail "line 4 is not named"; }
    : >empty.txt
    "$host" --sandbox "$folder/sandbox" --trace --user empty.txt script ws ran.lua >out.txt 2>err.txt
    [ $? -eq 0 ] || { cat err.txt; fail "an empty --user file was refused"; }
    grep -q '^Scripted answers not taken: 0$' out.txt || { cat out.txt; fail "no user's record"; }
    ;;
update)
    place_fields
    sed 's/Oak Desk Lamp/Walnut Lamp/' "$example/products.csv" >changed.csv
    cat >update.lua <<'LUA'
local function name()
  for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
    if link:getfieldname() == 'Name' and link:getkey() == 'TB-100' then return link end
  end
end
print('before', name():getcontent())
name():getframe():updatecontent()
print('after', name():getcontent())
LUA
    tab=$(printf '\t')
    cp "placing/Placed Fields.tzdoc" D.tzdoc || fail "place-fields.lua saved no Placed Fields document"
    run ws update.lua --data Catalogue=changed.csv --document D.tzdoc
    [ $status -eq 0 ] || { cat err.txt; fail "the update ended with $status"; }
    expect_output "before${tab}Oak Desk Lamp" "after${tab}Walnut Lamp"

    # Stored in the workspace, not open: the update opens it.
    cp "placing/Placed Fields.tzdoc" D.tzdoc
    run ws update.lua --document D.tzdoc
    [ $status -eq 0 ] || { cat err.txt; fail "the update over the stored source ended with $status"; }
    expect_output "before${tab}Oak Desk Lamp" "after${tab}Walnut Lamp"

    # Not in the workspace at all: the call fails with the data source's name.
    cp "placing/Placed Fields.tzdoc" D.tzdoc
    run other update.lua --document D.tzdoc
    [ $status -eq 1 ] || { cat out.txt err.txt; fail "an update without its data source ended with $status"; }
    grep -q 'update.lua, line 7: datasource could not be loaded: Catalogue' err.txt || { cat err.txt; fail "no reason"; }
    expect_output "before${tab}Oak Desk Lamp"
    ;;
javascript)
    place_fields
    cp "placing/Placed Fields.tzdoc" copy.tzdoc || fail "place-fields.lua saved no Placed Fields document"
    cat >tags.js <<'JS'
var doc = app.open('copy.tzdoc');
print(doc.name, app.documents.length);
doc.pageItems[0].setProperty('TBpi', ['2', '1', 'Catalogue', 'TB-100', 'Name', '0']);
var items = doc.pageItems;
for (var i = 0; i < items.length; ++i) {
  var tag = items[i].getProperty('TBpi');
  if (tag.length) print(tag.join(' '));
}
JS
    run ws tags.js
    [ $status -eq 0 ] || { cat err.txt; fail "the script ended with $status"; }
    expect_output "copy.tzdoc 1" "2 1 Catalogue TB-100 Name 0"

    mkdir failing
    printf "var a = 1;\nvar b = a + 1;\nthrow new Error('x');\n" >failing/tags.js
    run ws failing/tags.js
    [ $status -eq 1 ] || fail "a throwing script ended with $status"
    grep -q '^tags.js, line 3: Error: x$' err.txt || { cat err.txt; fail "the error is not tags.js, line 3: Error: x"; }

    printf 'text\n' >notes.txt
    run ws notes.txt
    [ $status -eq 2 ] || fail "a file no runner takes ended with $status"
    grep -q 'no script runner for notes.txt' err.txt || { cat err.txt; fail "no message for a file without runner"; }
    ;;
links)
    run ws "$example/../panels/make-prices.lua" --data Catalogue="$example/products.csv" --key SKU --save D.tzdoc
    [ $status -eq 0 ] || { cat out.txt err.txt; fail "the price list was not made"; }
    run ws "$example/Scripts/Links.lua" --data Catalogue="$example/products.csv" --document D.tzdoc
    [ $status -eq 0 ] || { cat out.txt err.txt; fail "the script ended with $status"; }
    grep -q '^links: 3$' out.txt || fail "no link count"
    grep -q '^first: Catalogue TB-300 Price on page 1 (text)$' out.txt || fail "no first link"
    grep -q '^re-pointed: TB-100 (this LINK TB-100, the next one still TB-200)$' out.txt || fail "the link was not re-pointed"
    grep -q '^  TB-300 12.00$' out.txt || fail "no table by price"
    grep -q '^placed, in mm ([0-9]*): SKU Name Price .* x y width height page$' out.txt || fail "no positions in mm"
    "$host" --sandbox "$folder/sandbox" script ws "$example/Scripts/Links.lua" --document missing.tzdoc >out.txt 2>err.txt
    [ $? -eq 1 ] || fail "a missing document did not fail the job"
    grep -q 'the document missing.tzdoc cannot be opened' err.txt || { cat err.txt; fail "no message for a missing document"; }
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "script job: $mode passed"
