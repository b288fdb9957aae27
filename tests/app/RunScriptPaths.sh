#!/bin/sh
# Paths a script names are taken from its own folder, whatever folder the job is run from, in a
# folder of this run's own, removed when it ends.
#   RunScriptPaths.sh lua <host> <example>
#     examples/tables/price-list.lua run from the folder above it: its workbook (a header row,
#     the prices number cells) and its text file beside the script, the workbook read back
#     from there; a workbook that is not there and one in a folder that is not there are
#     refused with their whole paths and the reason, and a file the io library opens is found
#     beside the script; a script's caught errors name its file, and the records of a data
#     file that share a key the file and their lines.
#   RunScriptPaths.sh javascript <host> <example>
#     A JavaScript file saving, exporting and opening a document by plain names.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-script-paths-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
    echo "FAILED: $*"
    exit 1
}

mkdir "$folder/shop" || exit 1
cd "$folder" || exit 1
case $mode in
lua)
    cp "$example/tables/price-list.lua" "$example/catalogue/products.csv" shop/ || fail "the example has no price list"
    "$host" script workspace shop/price-list.lua --data catalogue=shop/products.csv >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "price-list.lua failed"; }
    [ -e price-list.xlsx ] || [ -e price-list.txt ] && fail "a file was written in the job's folder"
    [ "$(cat shop/price-list.txt)" = "3 products in price-list.xlsx" ] || fail "the text file beside the script is not written"
    printf 'SKU\tName\tPrice\nTB-100\tOak Desk Lamp\t49.9\nTB-200\tLinen Cushion\t24.5\nTB-300\tCeramic Mug\t12\nprice-list.xlsx, price-list.txt\n' >expected.txt
    diff expected.txt out.txt || fail "the workbook was not read back from beside the script"
    "$python" - shop/price-list.xlsx <<'PY' || exit 1
import openpyxl, sys
rows = [[(cell.value, cell.number_format) for cell in row] for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows()]
expected = [[('SKU', 'General'), ('Name', 'General'), ('Price', 'General')],
            [('TB-100', 'General'), ('Oak Desk Lamp', 'General'), (49.9, '0.00')],
            [('TB-200', 'General'), ('Linen Cushion', 'General'), (24.5, '0.00')],
            [('TB-300', 'General'), ('Ceramic Mug', 'General'), (12, '0.00')]]
if rows != expected:
    print('FAILED: the workbook holds %s' % rows)
    sys.exit(1)
PY

    # What is not there is named by its whole path, with the reason.
    cat >shop/missing.lua <<'LUA'
for _, call in ipairs({
  function() TABLE.newexcel('stock.xlsx') end,
  function() TABLE.new({{'a'}}):exportexcel('reports/stock.xlsx') end,
  function() assert(io.open('notes.txt')) end,
}) do
  local ok, message = pcall(call)
  print(ok and 'ok' or message:gsub('^.-:%d+: ', ''))
end
LUA
    echo 'hello' >shop/notes.txt
    "$host" script workspace shop/missing.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "missing.lua failed"; }
    printf 'file not found: %s\nexport failed : The workbook could not be written to %s: the folder %s does not exist.\nok\n' \
        "$folder/shop/stock.xlsx" "$folder/shop/reports/stock.xlsx" "$folder/shop/reports" >expected.txt
    diff expected.txt out.txt || fail "the failures do not name the paths and why"

    # Errors the script catches name its file and line (a long path by its end, as Lua
    # shortens every chunk's name), as do those it does not.
    cat >shop/caught.lua <<'LUA'
print(select(2, pcall(function() error("x") end)))
print(select(2, pcall(function() local t = nil; return t.x end)))
error("not caught")
LUA
    "$host" script workspace shop/caught.lua >out.txt 2>err.txt && fail "an uncaught error ended with success"
    printf '%s:1: x\n%s:2: attempt to index a nil value (local '"'t'"')\n' "$folder/shop/caught.lua" \
        "$folder/shop/caught.lua" >expected.txt
    "$python" - expected.txt out.txt <<'PY' || { cat out.txt; fail "a caught error does not name the script file"; }
import sys
expected, told = (open(name).read().splitlines() for name in sys.argv[1:])
def named(line, told):
    if told == line: return True
    return told.startswith('...') and len(told) > 20 and line.endswith(told[3:])
sys.exit(0 if len(expected) == len(told) and all(map(named, expected, told)) else 1)
PY
    grep -q 'caught.lua, line 3: not caught' err.txt || { cat err.txt; fail "the uncaught error is not told by its line"; }

    # Records that share a key are named by the file and their lines: a blank line and a
    # field over two lines are counted, a CRLF ends one line.
    printf 'SKU,Name\nA1,Lamp\n\nA2,"Mug\nbig"\nA1,Desk\nA2,Cup\r\nA3,Vase\n' >shop/twice.csv
    echo 'print("ran")' >shop/ran.lua
    "$host" script workspace shop/ran.lua --data twice=shop/twice.csv >out.txt 2>err.txt &&
        fail "a data source with a repeated key was taken"
    grep -qx "$folder/shop/twice.csv: the key \"A1\" is on lines 2 and 6" err.txt &&
        grep -qx "$folder/shop/twice.csv: the key \"A2\" is on lines 4 and 7" err.txt ||
        { cat err.txt; fail "the repeated keys are not named by file and lines"; }
    ;;
javascript)
    cat >shop/card.js <<'JS'
var card = app.documents.add();
card.save("Card.tzdoc");
card.exportFile(ExportFormat.PDF_TYPE, "Card.pdf");
card.close();
var again = app.open("Card.tzdoc");
again.name;
JS
    "$host" script workspace shop/card.js >out.txt 2>err.txt || { cat out.txt err.txt; fail "card.js failed"; }
    [ -e shop/Card.tzdoc ] && [ -e shop/Card.pdf ] || { ls -R; fail "the document is not beside the script"; }
    [ -e Card.tzdoc ] && fail "a document was written in the job's folder"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "script paths: $mode passed"
