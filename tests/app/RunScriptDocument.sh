#!/bin/sh
# A document built by a script through the host's object model and kept, read back from what
# the host program wrote, in a folder of this run's own, removed when it ends.
#   RunScriptDocument.sh lua|javascript <host> <example>
#     The script makes a two-page document of its own size with two text frames, a picture
#     and a rectangle, saves it, exports it as PDF, closes it, opens it again, changes a
#     price, saves and exports again; the dump of the saved document, pdfinfo, pdftotext
#     and pdfimages of the PDF show what it made. Then a save into a folder that does not
#     exist fails naming the document and the folder, and a save over an existing file the
#     user does not let go leaves that file as it was.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-script-document-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

# Runs the host's script job; its output in out.txt, its errors in err.txt, its status in $status.
run() {
    "$host" --sandbox "$folder/sandbox" "$@" >out.txt 2>err.txt
    status=$?
}

cp "$example/images/TB-100.png" lamp.png || fail "the example has no picture"
case $mode in
lua)
    script=make.lua
    cat >make.lua <<'LUA'
local app = getdom()
local doc = app:documents():add({pageWidth = 420, pageHeight = 297, pagesPerDocument = 2})
local first, second = doc:pages(1), doc:pages(2)
first:textFrames():add({geometricBounds = {36, 36, 80, 380}, contents = 'Oak Desk Lamp', label = 'name'})
first:textFrames():add({geometricBounds = {90, 36, 120, 200}, contents = '49.90 EUR', label = 'price'})
second:graphicFrames():add({geometricBounds = {36, 36, 136, 136}}):place('lamp.png')
second:rectangles():add({geometricBounds = {250, 36, 270, 380}, name = 'rule'})
doc:save('Lamp.tzdoc')
doc:exportFile('Lamp.pdf')
doc:close()
local again = app:open('Lamp.tzdoc')
print(again:name(), again:pages():count(), again:textFrames():count(), again:graphicFrames():count())
local price = again:textFrames(2)
print(again:textFrames(1):contents(), price:label(), table.concat(price:geometricBounds(), ' '))
price:contents('44.90 EUR')
again:save()
again:exportFile('ExportFormat.PDF_TYPE', 'Lamp.pdf')
again:close()
LUA
    expected_first="Lamp.tzdoc	2	2	1"
    expected_second="Oak Desk Lamp	price	90.0 36.0 120.0 200.0"
    printf "getdom():documents():add():save('missing/Lamp.tzdoc')\n" >missing.lua
    printf "getdom():documents():add():save('Keep.tzdoc')\n" >keep.lua
    missing=missing.lua keep=keep.lua
    ;;
javascript)
    script=make.jsx
    cat >make.jsx <<'JS'
var doc = app.documents.add({pageWidth: 420, pageHeight: 297, pagesPerDocument: 2});
var first = doc.pages[0], second = doc.pages[1];
first.textFrames.add({geometricBounds: [36, 36, 80, 380], contents: 'Oak Desk Lamp', label: 'name'});
first.textFrames.add({geometricBounds: [90, 36, 120, 200], contents: '49.90 EUR', label: 'price'});
second.graphicFrames.add({geometricBounds: [36, 36, 136, 136]}).place('lamp.png');
second.rectangles.add({geometricBounds: [250, 36, 270, 380], name: 'rule'});
doc.save('Lamp.tzdoc');
doc.exportFile(ExportFormat.PDF_TYPE, 'Lamp.pdf');
doc.close();
var again = app.open('Lamp.tzdoc');
print(again.name, again.pages.length, again.textFrames.length, again.graphicFrames.length);
var price = again.textFrames[1];
print(again.textFrames[0].contents, price.label, price.geometricBounds.join(' '));
price.contents = '44.90 EUR';
again.save();
again.exportFile(ExportFormat.PDF_TYPE, 'Lamp.pdf');
again.close();
JS
    expected_first="Lamp.tzdoc 2 2 1"
    expected_second="Oak Desk Lamp price 90 36 120 200"
    printf "app.documents.add().save('missing/Lamp.tzdoc');\n" >missing.jsx
    printf "app.documents.add().save('Keep.tzdoc');\n" >keep.jsx
    missing=missing.jsx keep=keep.jsx
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

run script ws "$script"
[ $status -eq 0 ] || { cat out.txt err.txt; fail "the script ended with $status"; }
printf '%s\n%s\n' "$expected_first" "$expected_second" >expected.txt
cmp -s expected.txt out.txt || { echo "expected:"; cat expected.txt; echo "got:"; cat out.txt err.txt; fail "output"; }

# The saved document, as the dump job reads it.
"$host" --sandbox "$folder/dump" dump Lamp.tzdoc >dump.txt 2>&1 || { cat dump.txt; fail "the document does not open"; }
for line in 'page uid [0-9]* "1" bounds 0 0 420 297' 'page uid [0-9]* "2" bounds 0 0 420 297' \
    'text "Oak Desk Lamp<000D>"' 'text "44.90 EUR<000D>"' 'image uid [0-9]* bounds .* pixels'; do
    grep -q "$line" dump.txt || { cat dump.txt; fail "the dump shows no $line"; }
done
grep -q '49.90' dump.txt && fail "the old price is still in the document"

# The PDF: two pages of the document's size, the texts on the first, the picture on the second.
pdfinfo Lamp.pdf >info.txt 2>&1 || { cat info.txt; fail "no PDF"; }
grep -q '^Pages: *2$' info.txt || { cat info.txt; fail "the PDF does not have 2 pages"; }
grep -q '^Page size: *420 x 297 pts' info.txt || { cat info.txt; fail "the pages are not 420 x 297"; }
pdftotext -f 1 -l 1 Lamp.pdf page1.txt || fail "pdftotext failed"
grep -q 'Oak Desk Lamp' page1.txt || { cat page1.txt; fail "page 1 has no name"; }
grep -q '44.90 EUR' page1.txt || { cat page1.txt; fail "page 1 has not the new price"; }
grep -q '49.90' page1.txt && fail "the PDF still shows the old price"
pdfimages -list Lamp.pdf | awk 'NR > 2 { print $1 }' >images.txt
[ "$(cat images.txt)" = 2 ] || { pdfimages -list Lamp.pdf; fail "the PDF does not hold one picture, on page 2"; }

# A save into a folder that does not exist names the document and the folder.
run script ws "$missing"
[ $status -eq 1 ] || fail "a save into a missing folder ended with $status"
grep -q 'Document "Untitled-1": the folder .*/missing does not exist' err.txt || { cat err.txt; fail "no reason given"; }

# A file the user does not let go is kept as it was.
printf 'precious\n' >Keep.tzdoc
printf 'alert 2\n' >cancel.txt
run --user cancel.txt script ws "$keep"
[ $status -eq 1 ] || fail "a save the user cancelled ended with $status"
grep -q 'Keep.tzdoc was kept: replacing it was cancelled' err.txt || { cat err.txt; fail "no reason given"; }
[ "$(cat Keep.tzdoc)" = precious ] || fail "the user's file was replaced"
echo "script document: $mode passed"
