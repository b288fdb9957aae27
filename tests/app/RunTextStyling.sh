#!/bin/sh
# A text frame styled through the host's object model, in a folder of this run's own, removed
# when it ends: its text's point size, leading, font style and fill colour (a frame's whole text, and a
# character of it) drawn in the PDF (word sizes, the bold face, the colour's pixels) and the
# PNG (read back by tesseract), kept in the saved document; a property the frame has not and
# values of the wrong type are errors naming the object, the property and what it takes; an
# emoji is drawn in colour by the packaged emoji font.
#   RunTextStyling.sh lua|javascript <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-text-styling-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
case $mode in
lua)
    script=styled.lua
    cat >styled.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
local page = doc:pages(1)
local heading = page:textFrames():add({geometricBounds = {20, 20, 80, 380}, contents = "Garden Tools",
                                        pointSize = 30, fontStyle = "Bold", fillColor = "#cc2200"})
local size = heading:pointSize()
heading:characters(1):pointSize(40)
page:textFrames():add({geometricBounds = {100, 20, 140, 380}, contents = "Spades and rakes", pointSize = 15})
page:textFrames():add({geometricBounds = {150, 300, 190, 380}, contents = "\u{1F528}", pointSize = 30})
page:textFrames():add({geometricBounds = {100, 200, 200, 290}, contents = "Hoes\rForks", pointSize = 15, leading = 40})
page:textFrames():add({geometricBounds = {150, 20, 190, 200}, contents = "Centred", pointSize = 15,
                       justification = "Justification.CENTER_ALIGN"})
print(size, heading:fontStyle(), heading:fillColor(), heading:characters(1):pointSize(), heading:characters(2):pointSize())
for _, wrong in ipairs({
  function() page:textFrames():add({geometricBounds = {150, 20, 190, 380}, contents = "x", bogusProperty = "x"}) end,
  function() page:textFrames():add({geometricBounds = {150, 20, 190, 380}, pointSize = "large"}) end,
  function() heading:fontStyle("Oblique") end,
  function() heading:fillColor("Purple") end,
}) do
  local ok, message = pcall(wrong)
  print(ok and "no error" or message:gsub("^.-:%d+: ", ""))
end
doc:save("Styled.tzdoc")
doc:exportFile("Styled.pdf")
LUA
    ;;
javascript)
    script=styled.js
    cat >styled.js <<'JS'
var doc = app.documents.add({pageWidth: 400, pageHeight: 200, pagesPerDocument: 1});
var page = doc.pages.item(0);
var heading = page.textFrames.add({geometricBounds: [20, 20, 80, 380], contents: "Garden Tools",
                                   pointSize: 30, fontStyle: "Bold", fillColor: "#cc2200"});
var size = heading.pointSize;
heading.characters.item(0).pointSize = 40;
page.textFrames.add({geometricBounds: [100, 20, 140, 380], contents: "Spades and rakes", pointSize: 15});
page.textFrames.add({geometricBounds: [150, 300, 190, 380], contents: "\ud83d\udd28", pointSize: 30});
page.textFrames.add({geometricBounds: [100, 200, 200, 290], contents: "Hoes\rForks", pointSize: 15, leading: 40});
page.textFrames.add({geometricBounds: [150, 20, 190, 200], contents: "Centred", pointSize: 15,
                     justification: Justification.CENTER_ALIGN});
print([size, heading.fontStyle, heading.fillColor, heading.characters.item(0).pointSize,
           heading.characters.item(1).pointSize].join("\t"));
var wrongs = [
  function () { page.textFrames.add({geometricBounds: [150, 20, 190, 380], contents: "x", bogusProperty: "x"}); },
  function () { page.textFrames.add({geometricBounds: [150, 20, 190, 380], pointSize: "large"}); },
  function () { heading.fontStyle = "Oblique"; },
  function () { heading.fillColor = "Purple"; }
];
for (var i = 0; i < wrongs.length; i++) {
  try { wrongs[i](); print("no error"); } catch (e) { print(e.message); }
}
doc.save("Styled.tzdoc");
doc.exportFile(ExportFormat.PDF_TYPE, "Styled.pdf");
JS
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
"$host" script workspace "$script" >out.txt 2>err.txt || { cat out.txt err.txt; fail "$script failed"; }
cat out.txt
head -1 out.txt | grep -Eq '^30(\.0)?	Bold	#cc2200	40(\.0)?	30(\.0)?$' || fail "the heading does not answer its properties"
for expected in 'has no property bogusProperty' 'pointSize' \
    'fontStyle takes a style of its font "Noto Sans" ("Regular", "Bold", "Italic", "Bold Italic"), not "Oblique"' \
    'fillColor takes the name of a swatch of the document or a colour "#rrggbb", not "Purple"'; do
    grep -qF -- "$expected" out.txt || fail "no error naming: $expected"
done
grep -q 'no error' out.txt && fail "a wrong property was taken"
grep -E 'TextFrame' out.txt | grep -q 'pointSize' || fail "the wrong-typed pointSize does not name its object"

# The hammer (U+1F528) is drawn by the packaged colour emoji font: no character lacks a font.
grep -F 'no installed font' err.txt && fail "a character has no font"
"$host" dump Styled.tzdoc --png pictures --pdf reopened.pdf >dump.txt 2>&1 || { cat dump.txt; fail "Styled.tzdoc does not open"; }
grep -q 'run 0 1: 0x1B01 fill colour UID [0-9]*; 0x1B03 40 pt; 0xF08001 font style Bold' dump.txt &&
    grep -q 'run 1 12: 0x1B01 fill colour UID [0-9]*; 0x1B03 30 pt; 0xF08001 font style Bold' dump.txt &&
    grep -q 'run 0 17: 0x1B03 15 pt$' dump.txt &&
    grep -q 'swatch uid [0-9]* "#cc2200" rgb 204 34 0' dump.txt || { cat dump.txt; fail "the saved document does not keep the styles"; }
pdffonts reopened.pdf | grep -q 'NotoSans-Bold' || fail "the heading is not set in the bold face"
tesseract "pictures/Spread 1.png" ocr >/dev/null 2>&1 || fail "tesseract failed"
grep -q 'Garden Tools' ocr.txt && grep -q 'Spades and rakes' ocr.txt || { cat ocr.txt; fail "the PNG does not show the text"; }
pdftoppm -r 72 reopened.pdf page || fail "the PDF does not rasterise"
"$python" - Styled.pdf page-1.ppm <<'PY' || exit 1
import re, subprocess, sys
pdf, ppm = sys.argv[1:3]
words = re.findall(r'yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<',
                   subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True, check=True).stdout)
heights = {word: float(bottom) - float(top) for top, bottom, word in words}
tops = {word: float(top) for top, bottom, word in words}
lefts = {word: float(left) for left, word in re.findall(r'xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="[\d.]+">([^<]*)<',
    subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True, check=True).stdout)}
rights = {word: float(right) for word, right in
          ((w, r) for r, w in re.findall(r'xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<',
           subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True, check=True).stdout))}
# The centred word as far from the frame's left edge (20) as from its right (200).
if abs((lefts['Centred'] - 20) - (200 - rights['Centred'])) > 6:
    print('FAILED: "Centred" stands from %.1f to %.1f in a frame from 20 to 200' % (lefts['Centred'], rights['Centred']))
    sys.exit(1)
# Lines 40 points apart, the leading given, where 15-point text would take 18.
if abs(tops['Forks'] - tops['Hoes'] - 40) > 0.5:
    print('FAILED: the lines of leading 40 are %.2f points apart' % (tops['Forks'] - tops['Hoes']))
    sys.exit(1)
# Each face's box is the same multiple of its size: 40 (the G) and 30 points against 15.
if abs(heights['G'] / heights['Spades'] - 40 / 15) > 0.05 or abs(heights['Tools'] / heights['Spades'] - 2) > 0.05:
    print('FAILED: the word heights %s are not in the sizes 40, 30 and 15' % heights)
    sys.exit(1)
data = open(ppm, 'rb').read()
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
pixels = data[header.end():]
red = sum(1 for i in range(0, len(pixels), 3) if pixels[i] > 150 and pixels[i + 1] < 90 and pixels[i + 2] < 60)
black = sum(1 for i in range(0, len(pixels), 3) if pixels[i] < 60 and pixels[i + 1] < 60 and pixels[i + 2] < 60)
if red < 200 or black < 100:
    print('FAILED: %d pixels in the heading colour, %d black ones' % (red, black))
    sys.exit(1)
# The hammer's head is blue-grey, a colour no text of the page has.
width = int(header.group(1))
blue = sum(1 for i in range(0, len(pixels), 3)
           if (i // 3) % width > 290 and pixels[i + 2] > 140 and pixels[i + 2] > pixels[i] + 40)
if blue < 20:
    print('FAILED: the hammer is not drawn in colour (%d blue pixels)' % blue)
    sys.exit(1)
PY
echo "text styling: $mode passed"
