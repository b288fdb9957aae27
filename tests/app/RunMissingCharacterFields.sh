#!/bin/sh
# A character no installed font has, in a product's data placed as a field and in a frame's
# own text, in a folder of this run's own, removed when it ends: the PDF export's warning
# names the document, page and frame, and for the placed character the field's product (the
# data source, the record's key and the field), for the frame's own text nothing more.
#   RunMissingCharacterFields.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-missing-fields-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
# U+0378 is no character yet: no font has it.
printf 'SKU,Name\nTB-1,Green Tea\nTB-2,Jug \315\270 Blue\n' >shop.csv
cat >missing.lua <<'LUA'
local marker = "\u{FEFF}"
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 300, pagesPerDocument = 1})
local page = doc:pages(1)
local names = page:textFrames():add({geometricBounds = {20, 20, 80, 380}, label = "names",
                                      contents = marker .. marker .. "\r" .. marker .. marker})
for i, key in ipairs({"TB-1", "TB-2"}) do
  names:characters(3 * i - 2):setProperty("TBtg", {"2", "Shop", key, "Name"})
  names:characters(3 * i - 1):setProperty("TBtg", {"3", "Shop", key, "Name"})
end
DOCUMENT.getactive():getlinks()[1]:getframe():updatecontent()
page:textFrames():add({geometricBounds = {100, 20, 140, 380}, label = "note", contents = "Own \u{378} text"})
doc:save("Shop.tzdoc")
doc:exportFile("Shop.pdf")
LUA
"$host" script workspace missing.lua --data Shop=shop.csv --key SKU >out.txt 2>err.txt ||
    { cat out.txt err.txt; fail "missing.lua failed"; }
grep -F 'no installed font' err.txt >warnings.txt || { cat out.txt err.txt; fail "no warning of the missing character"; }
grep -Eq 'page 1, text frame "names" \(uid [0-9]+\) shows characters that no installed font has, drawn as boxes: U\+0378 in Shop TB-2 Name( \[|;|$)' warnings.txt ||
    { cat warnings.txt; fail "the warning does not name the placed field's product"; }
grep -Eq 'page 1, text frame "note" \(uid [0-9]+\) shows characters that no installed font has, drawn as boxes: U\+0378( \[|;|$)' warnings.txt ||
    { cat warnings.txt; fail "the frame's own text is named with a field"; }
pdftotext Shop.pdf - | grep -q 'Jug' || fail "the placed field's text is not in the PDF"
echo "missing character fields passed"
