#!/bin/sh
# A user's data read as it was written, and what cannot be read named with its file and reason.
#   RunDataAsWritten.sh prices <host>
#     A workbook's prices (number cells) under --separators , . read as the numbers they are: the
#     advanced mask prints 173.44 as "173,44 €", when the data source is made and after a
#     synchronise that changed one price and added a product.
#   RunDataAsWritten.sh delimited <host>
#     A delimited file's prices written with a decimal point, read under --separators , . by a
#     currency field: the run warns once, naming the field, the first value that does not fit and
#     what it was read as; prices that fit ("1.299,50"), and prices written with a decimal point
#     read under the system's ". ,", warn of nothing.
#   RunDataAsWritten.sh dates <host>
#     Date, time and date-time cells read as their dates in ISO form, through --data and
#     TABLE.newexcel alike; a number cell without a date format stays its number.
#   RunDataAsWritten.sh messages <host>
#     A sheet whose name holds "#" is chosen by --data 'book.xlsx#Prices #2'; a key on two rows of
#     a workbook names the file, the sheet and the rows; an empty sheet names the file; a path
#     that is not there says "no such file"; each ends with status 1.
#   RunDataAsWritten.sh bombs <host> <sanitized>
#     Workbooks of kilobytes that would swell or hang (30 million empty relationships, 30 million
#     empty shared strings, one attribute of 40 MB), each read by --data under 2 GB of address
#     space (unless the build is sanitized): refused with the file and the bound, status 1.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-data-as-written-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
# The wine importer's workbook: prices as number cells, a date of listing, a sheet of notes.
"$python" - <<'PY' || fail "no workbook made"
import datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Prices #2'
sheet.append(['SKU', 'Price', 'Listed', 'At', 'Opens', 'Stock'])
sheet.append(['W-1', 173.44, datetime.date(2024, 5, 6), datetime.datetime(2024, 5, 6, 7, 8, 9), datetime.time(13, 30), 45418])
sheet.append(['W-2', 1299.5, datetime.date(1999, 12, 31), datetime.datetime(2000, 1, 1), datetime.time(0, 0, 1), 7])
book.create_sheet('Notes').append(['Prices without tax'])
book.save('wines.xlsx')
PY
cat >show.lua <<'LUA'
local records = DATASOURCE.get('Wines'):getrecordset()
for i = 1, records:size() do
  local record = records:getrecord(i)
  local shown = {}
  for f = 1, record:size() do shown[f] = record:field(f):content() end
  print(table.concat(shown, ' | '))
end
LUA

case $mode in
prices)
    "$host" --separators , . script workspace show.lua --data Wines=wines.xlsx \
        --field 'Price: type=numeric category=currency mask="[THOUSANDS=.][DECIMAL=,][PRECISION=2][SUFFIX= €]"' \
        >out.txt 2>err.txt || { cat out.txt err.txt; fail "show.lua failed"; }
    cut -d'|' -f2 out.txt >prices.txt
    printf ' 173,44 € \n 1.299,50 € \n' | diff - prices.txt || { cat err.txt; fail "the prices were read through the separators"; }
    "$python" - <<'PY' || fail "the workbook was not changed"
import openpyxl
book = openpyxl.load_workbook('wines.xlsx')
sheet = book['Prices #2']
sheet['B2'] = 180.5
sheet.append(['W-3', 12.25])
book.save('wines.xlsx')
PY
    cat >sync.lua <<'LUA'
local wines = DATASOURCE.get('Wines')
wines:synchronizewithsource()
local records = wines:getrecordset()
for i = 1, records:size() do print(records:getrecord(i):field('Price'):content()) end
LUA
    "$host" --separators , . script workspace sync.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "sync.lua failed"; }
    printf '180,50 €\n1.299,50 €\n12,25 €\n' | diff - out.txt || { cat err.txt; fail "the synchronised prices were read through the separators"; }
    ;;
delimited)
    printf 'SKU,Price\nW-1,173.44\nW-2,1299.5\nW-3,"1.299,50"\nW-4,12\n' >wines.csv
    mask='Price: type=numeric category=currency mask="[THOUSANDS=.][DECIMAL=,][PRECISION=2][SUFFIX= €]"'
    "$host" --separators , . script workspace show.lua --data Wines=wines.csv --field "$mask" >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "show.lua failed"; }
    told='The field "Price" of the data source "Wines" read "173.44" as 17344: its thousands separator "." is not followed by three digits there'
    [ "$(grep -cF "$told" err.txt)" = 1 ] && [ "$(grep -c 'read ".*" as ' err.txt)" = 1 ] ||
        { cat err.txt; fail "not warned once of the prices that do not fit the separators"; }
    grep -qF 'do not fit the separators in force (decimal ",")' err.txt || { cat err.txt; fail "the separators are not named"; }
    rm -rf workspace
    printf 'SKU,Price\nW-3,"1.299,50"\nW-4,12\n' >fits.csv
    "$host" --separators , . script workspace show.lua --data Wines=fits.csv --field "$mask" >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "show.lua failed on prices that fit"; }
    grep -q ' as ' err.txt && { cat err.txt; fail "prices that fit were warned of"; }
    rm -rf workspace
    printf 'SKU,Price\nW-1,173.44\nW-2,1299.5\nW-3,"1,299.50"\n' >points.csv
    "$host" script workspace show.lua --data Wines=points.csv --field "Price: type=numeric" >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "show.lua failed under the data's separators"; }
    grep -q ' as ' err.txt && { cat err.txt; fail "prices under the data's separators were warned of"; }
    ;;
dates)
    "$host" script workspace show.lua --data Wines=wines.xlsx >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "show.lua failed"; }
    cat >expected.txt <<'TXT'
W-1 | 173.44 | 2024-05-06 | 2024-05-06T07:08:09 | 13:30:00 | 45418
W-2 | 1299.5 | 1999-12-31 | 2000-01-01T00:00:00 | 00:00:01 | 7
TXT
    diff expected.txt out.txt || { cat err.txt; fail "the dates were not read as dates through --data"; }
    cat >table.lua <<'LUA'
local table = TABLE.newexcel('wines.xlsx')
for row = 2, table:rowcount() do
  local cells = {}
  for column = 1, table:colcount() do cells[column] = table:cell(row, column):getcontent() end
  print(_G.table.concat(cells, ' | '))
end
LUA
    "$host" script workspace table.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "table.lua failed"; }
    diff expected.txt out.txt || { cat err.txt; fail "the dates were not read as dates through TABLE.newexcel"; }
    ;;
messages)
    "$python" - <<'PY' || fail "no workbooks made"
import openpyxl
book = openpyxl.Workbook()
book.active.title = 'Stock'
for row in [['SKU', 'Price'], ['W-1', 1], ['W-2', 2], ['W-1', 3], ['W-3', 4], ['W-2', 5]]:
    book.active.append(row)
book.save('twice.xlsx')
openpyxl.Workbook().save('empty.xlsx')
PY
    # The sheet whose name holds "#" is the one read, not a sheet "2" of "wines.xlsx#Prices ".
    "$host" script workspace show.lua --data 'Wines=wines.xlsx#Prices #2' >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "the sheet \"Prices #2\" was not read"; }
    grep -q '^W-1 | 173.44 | ' out.txt || { cat out.txt err.txt; fail "the sheet \"Prices #2\" was not read"; }
    rm -rf workspace
    for case in "twice.xlsx#Stock|the data source \"Wines\" could not be saved: .*
$folder/twice.xlsx, sheet \"Stock\": the key \"W-1\" is on rows 2 and 4
$folder/twice.xlsx, sheet \"Stock\": the key \"W-2\" is on rows 3 and 6" \
        "empty.xlsx|no data source could be made from empty.xlsx: The first sheet of the workbook $folder/empty.xlsx has no row naming its fields." \
        "gone.xlsx|the data file gone.xlsx cannot be read: no such file" \
        "gone.xlsx#Prices|the data file gone.xlsx#Prices cannot be read: $folder/gone.xlsx: no such file" \
        "gone.csv|the data file gone.csv cannot be read: no such file"; do
        data=${case%%|*} expected=${case#*|}
        "$host" script workspace show.lua --data "Wines=$data" >out.txt 2>err.txt && { cat err.txt; fail "$data: status 0"; }
        grep -v '^Sandbox: \|^Error: ' err.txt | sed 's/^tabrova-host: //' >said.txt
        printf '%s\n' "$expected" >expected.txt
        grep -qxf expected.txt said.txt && [ "$(grep -cxf expected.txt said.txt)" = "$(wc -l <expected.txt)" ] ||
            { cat err.txt; fail "$data: not told \"$expected\""; }
        [ -e workspace/Wines ] && fail "$data: a data source was kept"
    done
    ;;
bombs)
    "$python" - <<'PY' || fail "no workbooks made"
import zipfile
def book(name, part, text):
    parts = {
        '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                       'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        'xl/workbook.xml': '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                           'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                           '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>',
        'xl/_rels/workbook.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                                      'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                                      '.org/officeDocument/2006/relationships/worksheet" Target="sheet.xml"/>'
                                      '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/'
                                      'officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>'
                                      '</Relationships>',
        'xl/sheet.xml': '<worksheet><sheetData/></worksheet>',
    }
    parts[part] = text
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for key, value in parts.items():
            z.writestr(key, value)
book('relationships.xlsx', 'xl/_rels/workbook.xml.rels', '<Relationships>' + '<Relationship/>' * 30000000 + '</Relationships>')
book('strings.xlsx', 'xl/strings.xml', '<sst>' + '<si/>' * 30000000 + '</sst>')
book('attribute.xlsx', 'xl/sheet.xml', '<worksheet note="' + 'a' * (40 << 20) + '"/>')
PY
    for case in "relationships.xlsx|is too large to be read: by relationship [0-9]* of its part xl/_rels/workbook.xml.rels what it holds once read passes 256 MB[.]" \
        "strings.xlsx|is too large to be read: by shared string [0-9]* of its part xl/strings.xml what it holds once read passes 256 MB[.]" \
        "attribute.xlsx|The part xl/sheet.xml of the workbook $folder/attribute.xlsx holds a token longer than 8 MB"; do
        data=${case%%|*} expected=${case#*|}
        [ "$(wc -c <"$data")" -lt 1000000 ] || fail "$data is no small file"
        (
            [ "${3:-OFF}" = ON ] || ulimit -v 2000000
            exec "$host" script workspace show.lua --data "Wines=$data"
        ) >out.txt 2>err.txt
        status=$?
        [ $status = 1 ] || { cat err.txt; fail "$data: status $status"; }
        grep -q "^tabrova-host: no data source could be made from $data: .*$expected" err.txt ||
            { cat err.txt; fail "$data: not refused with its bound"; }
    done
    ;;
esac
echo "data as written: $mode passed"
