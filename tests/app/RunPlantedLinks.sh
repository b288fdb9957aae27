#!/bin/sh
# Files the host writes over, through the host program, in a folder of this run's own, removed
# when it ends.
#   RunPlantedLinks.sh <host>
#     A script's exportFile and exportexcel and dump --png write a PDF, a workbook and a spread's
#     picture; the PDF and the workbook are made readable by their owner alone. Links are then
#     planted beside each file at the names their earlier writes used for their new bytes
#     (".NAME.partial", "NAME.partial"), pointing at a file of the user's: written again, each
#     file is whole and a file of its own, with its mode, and the user's file is as it was. A
#     workbook that cannot be written is named with the reason in one line of ours, none of the
#     workbook library's. A workbook there, or a PDF there that dump --pdf writes, is replaced
#     only when the user answers the question naming it; kept, the run fails naming it.
set -u

fail() {
    echo "FAILED: $*"
    exit 1
}

host=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-planted-links-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

# Runs the host; its output in out.txt, its errors in err.txt, its status in $status.
run() {
    "$host" --sandbox "$folder/sandbox" "$@" >out.txt 2>err.txt
    status=$?
}

cat >make.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 420, pageHeight = 297, pagesPerDocument = 1})
doc:pages(1):textFrames():add({geometricBounds = {36, 36, 260, 380}, contents = 'Oak Desk Lamp'})
doc:save('Lamp.tzdoc')
doc:exportFile('Lamp.pdf')
doc:close()
TABLE.new({{'SKU', 'Price'}, {'TB-100', '49.90'}}):exportexcel('book.xlsx')
LUA
cat >again.lua <<'LUA'
local doc = getdom():open('Lamp.tzdoc')
doc:exportFile('Lamp.pdf')
doc:close()
TABLE.new({{'SKU', 'Price'}, {'TB-200', '24.50'}}):exportexcel('book.xlsx')
LUA
mkdir spreads
run script ws make.lua
[ "$status" -eq 0 ] || fail "the files were not made: $(cat err.txt out.txt)"
run dump Lamp.tzdoc --png spreads
[ "$status" -eq 0 ] || fail "no spread picture: $(cat err.txt out.txt)"
picture=$(ls spreads)
[ -n "$picture" ] || fail "dump --png wrote no picture"
chmod 600 Lamp.pdf book.xlsx

echo "the user's own notes" >notes.txt
ln -s "$folder/notes.txt" .Lamp.pdf.partial
ln -s "$folder/notes.txt" book.xlsx.partial
ln -s "$folder/notes.txt" "spreads/.$picture.partial"
run script ws again.lua
[ "$status" -eq 0 ] || fail "the files were not written again: $(cat err.txt out.txt)"
cp err.txt again-err.txt
run dump Lamp.tzdoc --png spreads
[ "$status" -eq 0 ] || fail "no spread picture again: $(cat err.txt out.txt)"

[ "$(cat notes.txt)" = "the user's own notes" ] || fail "the planted links' file was written: $(head -c 80 notes.txt)"
for file in Lamp.pdf book.xlsx "spreads/$picture"; do
    [ -f "$file" ] && [ ! -L "$file" ] || fail "$file is not a file of its own"
done
[ "$(stat -c %a Lamp.pdf)" = 600 ] || fail "Lamp.pdf has mode $(stat -c %a Lamp.pdf)"
[ "$(stat -c %a book.xlsx)" = 600 ] || fail "book.xlsx has mode $(stat -c %a book.xlsx)"
pdftotext Lamp.pdf - | grep -q "Oak Desk Lamp" || fail "Lamp.pdf does not read"
file "spreads/$picture" | grep -q "PNG image" || fail "the spread picture is no PNG"
/usr/bin/python3 - <<'PY' || fail "book.xlsx does not read back"
import openpyxl
rows = list(openpyxl.load_workbook('book.xlsx').worksheets[0].iter_rows(values_only=True))
assert rows == [('SKU', 'Price'), ('TB-200', 24.5)], rows
PY

# A workbook there loses every sheet to the new one: the run asks first, naming it.
grep -qF "Alert: The file $folder/book.xlsx exists. Replace it? Every sheet of it is replaced by this table's." again-err.txt ||
    fail "the workbook was replaced without asking: $(cat again-err.txt)"
cp book.xlsx kept.xlsx
echo "alert 2" >keep.txt
cat >book.lua <<'LUA'
TABLE.new({{'SKU', 'Price'}, {'TB-300', '12.00'}}):exportexcel('book.xlsx')
LUA
"$host" --sandbox "$folder/sandbox" --user keep.txt script ws book.lua >out.txt 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "the kept workbook ended the run with status $status"
cmp -s book.xlsx kept.xlsx || fail "the workbook was replaced though the user kept it"
grep -qF "the file $folder/book.xlsx was kept: replacing it was cancelled" err.txt ||
    fail "the kept workbook is not named: $(cat err.txt)"

# So does dump --pdf over a PDF that is there.
cp Lamp.pdf kept.pdf
"$host" --sandbox "$folder/sandbox" --user keep.txt dump Lamp.tzdoc --pdf Lamp.pdf >out.txt 2>err.txt
status=$?
[ "$status" -eq 1 ] && cmp -s Lamp.pdf kept.pdf || fail "dump --pdf wrote over the PDF the user kept (status $status)"
grep -qF "The PDF was not written: $folder/Lamp.pdf was kept, replacing it was cancelled." out.txt ||
    fail "the kept PDF is not named: $(cat out.txt err.txt | tail -5)"
run dump Lamp.tzdoc --pdf Lamp.pdf
[ "$status" -eq 0 ] && grep -qF "Alert: The file $folder/Lamp.pdf exists. Replace it? [answered \"Replace\", the default]" err.txt ||
    fail "dump --pdf replaced the PDF without asking (status $status): $(cat err.txt)"

cat >nowhere.lua <<'LUA'
TABLE.new({{'SKU'}, {'TB-100'}}):exportexcel('no folder/book.xlsx')
LUA
run script ws nowhere.lua
[ "$status" -eq 1 ] || fail "the failed workbook ended with status $status"
grep -qF "The workbook could not be written to $folder/no folder/book.xlsx: the folder $folder/no folder does not exist." err.txt ||
    fail "the failed workbook is not named: $(cat err.txt)"
! grep -q "ERROR\]" err.txt out.txt || fail "the library's own message reached the user: $(cat err.txt)"
echo "planted links: passed"
