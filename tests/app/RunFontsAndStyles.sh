#!/bin/sh
# Installed font families and their styles, and a document's paragraph and character styles
# made by name, through the host's object model, in a folder of this run's own, removed when it
# ends: a heading style in a serif family's bold italic face, a price character style, a frame
# in another family's italic face, one in a family the machine lacks; applied by name, drawn in
# the PDF (its fonts, its text) and the PNG (read back by tesseract), kept in the saved document
# (its dump); an unknown family, a style the family lacks, an unknown style name and a second
# style of one name are errors naming them, and leave nothing behind.
#   RunFontsAndStyles.sh lua|javascript <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-fonts-styles-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
case $mode in
lua)
    script=styles.lua
    cat >styles.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
local heading = doc:paragraphStyles():add({name = "Heading", appliedFont = "Noto Serif", fontStyle = "Bold Italic",
                                           pointSize = 28})
doc:characterStyles():add({name = "Price", fontStyle = "Bold", fillColor = "#cc2200"})
local page = doc:pages(1)
local title = page:textFrames():add({geometricBounds = {20, 20, 80, 380}, contents = "Garden Tools",
                                     appliedParagraphStyle = "Heading"})
local line = page:textFrames():add({geometricBounds = {100, 20, 140, 380}, contents = "Spade 12.50",
                                    appliedFont = "DejaVu Serif", fontStyle = "Italic", pointSize = 18})
for i = 7, 11 do line:characters(i):appliedCharacterStyle("Price") end
page:textFrames():add({geometricBounds = {150, 20, 190, 380}, contents = "Rakes", appliedFont = "Arial"})
print(table.concat({heading:name(), heading:appliedFont(), heading:fontStyle(), title:appliedParagraphStyle(),
                    title:appliedFont(), title:fontStyle(), tostring(title:pointSize()), line:characters(1):fontStyle(),
                    line:characters(8):appliedCharacterStyle(), line:characters(8):fontStyle(),
                    doc:paragraphStyles():count()}, "|"))
for _, wrong in ipairs({
  function() title:appliedFont("Comic Sans") end,
  function() title:fontStyle("Heavy") end,
  function() line:appliedParagraphStyle("Body") end,
  function() doc:paragraphStyles():add({name = "Heading", pointSize = 10}) end,
  function() doc:characterStyles():add({name = "Sale"}):name("Price") end,
  function() doc:paragraphStyles():add({name = "Caption", appliedFont = "Noto Sans CJK JP", fontStyle = "Italic"}) end,
  function() title.pointsize = 30 end,
}) do
  local ok, message = pcall(wrong)
  print(ok and "no error" or message)
end
print("styles left: " .. doc:paragraphStyles():count())
doc:save("Styled.tzdoc")
doc:exportFile("Styled.pdf")
LUA
    ;;
javascript)
    script=styles.js
    cat >styles.js <<'JS'
var doc = app.documents.add({pageWidth: 400, pageHeight: 200, pagesPerDocument: 1});
var heading = doc.paragraphStyles.add({name: "Heading", appliedFont: "Noto Serif", fontStyle: "Bold Italic",
                                       pointSize: 28});
doc.characterStyles.add({name: "Price", fontStyle: "Bold", fillColor: "#cc2200"});
var page = doc.pages.item(0);
var title = page.textFrames.add({geometricBounds: [20, 20, 80, 380], contents: "Garden Tools",
                                 appliedParagraphStyle: "Heading"});
var line = page.textFrames.add({geometricBounds: [100, 20, 140, 380], contents: "Spade 12.50",
                                appliedFont: "DejaVu Serif", fontStyle: "Italic", pointSize: 18});
for (var i = 6; i <= 10; i++) line.characters.item(i).appliedCharacterStyle = "Price";
page.textFrames.add({geometricBounds: [150, 20, 190, 380], contents: "Rakes", appliedFont: "Arial"});
print([heading.name, heading.appliedFont, heading.fontStyle, title.appliedParagraphStyle, title.appliedFont,
       title.fontStyle, String(title.pointSize), line.characters.item(0).fontStyle,
       line.characters.item(7).appliedCharacterStyle, line.characters.item(7).fontStyle,
       doc.paragraphStyles.count()].join("|"));
var wrongs = [
  function () { title.appliedFont = "Comic Sans"; },
  function () { title.fontStyle = "Heavy"; },
  function () { line.appliedParagraphStyle = "Body"; },
  function () { doc.paragraphStyles.add({name: "Heading", pointSize: 10}); },
  function () { doc.characterStyles.add({name: "Sale"}).name = "Price"; },
  function () { doc.paragraphStyles.add({name: "Caption", appliedFont: "Noto Sans CJK JP", fontStyle: "Italic"}); },
  function () { title.pointsize = 30; }
];
for (var i = 0; i < wrongs.length; i++) {
  try { wrongs[i](); print("no error"); } catch (e) { print(e.message); }
}
print("styles left: " + doc.paragraphStyles.count());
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
head -1 out.txt | grep -Eq '^Heading\|Noto Serif\|Bold Italic\|Heading\|Noto Serif\|Bold Italic\|28(\.0)?\|Italic\|Price\|Bold\|1$' ||
    fail "the styles and the text do not answer their properties"
for expected in 'appliedFont takes the name of an installed font family (as fc-list : family lists them), not "Comic Sans"' \
    'fontStyle takes a style of its font "Noto Serif" ("Regular", "Bold", "Italic", "Bold Italic"), not "Heavy"' \
    'appliedParagraphStyle takes the name of a paragraph style of the document, not "Body"; its paragraph styles are "Heading"' \
    'the document has a paragraph style "Heading" already' \
    'CharacterStyle "Sale" of "Untitled-1": the document has a character style "Price" already' \
    'fontStyle takes a style of its font "Noto Sans CJK JP"' \
    'TextFrame has no property pointsize'; do
    grep -qF -- "$expected" out.txt || fail "no error naming: $expected"
done
grep -q 'no error' out.txt && fail "a wrong value was taken"
grep -qx 'styles left: 1' out.txt || fail "a refused style was left in the document"

"$host" dump Styled.tzdoc --png pictures --pdf reopened.pdf >dump.txt 2>&1 || { cat dump.txt; fail "Styled.tzdoc does not open"; }
grep -q '^paragraph-style uid [0-9]* "Heading" based-on "\[No paragraph style\]": 0x1B03 28 pt; 0xF08001 font style Bold Italic; 0xF08152 font family UID [0-9]* "Noto Serif"$' dump.txt &&
    grep -q '^character-style uid [0-9]* "Price" based-on "\[No character style\]": 0x1B01 fill colour UID [0-9]*; 0xF08001 font style Bold$' dump.txt &&
    grep -q '^  paragraphs 0 13: 0xF08052 paragraph style Heading$' dump.txt &&
    grep -q '^  run 6 5: 0x1B03 18 pt; 0xF08053 character style Price; 0xF08152 font family UID [0-9]* "DejaVu Serif"$' dump.txt ||
    { cat dump.txt; fail "the saved document does not keep the styles and fonts"; }
for pdf in Styled.pdf reopened.pdf; do
    pdffonts "$pdf" >fonts.txt || fail "pdffonts cannot read $pdf"
    # Arial, which the machine lacks, in fontconfig's metric-compatible stand-in for it.
    for face in NotoSerif-BoldItalic DejaVuSerif-Italic DejaVuSerif-Bold NimbusSans-Regular; do
        grep -q "+$face " fonts.txt || { cat fonts.txt; fail "$pdf has no $face"; }
    done
    pdftotext "$pdf" - | grep -q 'Garden Tools' && pdftotext "$pdf" - | grep -q 'Spade 12.50' || fail "$pdf lacks its text"
done
tesseract "pictures/Spread 1.png" ocr >/dev/null 2>&1 || fail "tesseract failed"
grep -q 'Garden Tools' ocr.txt || { cat ocr.txt; fail "the PNG does not show the heading"; }
echo "fonts and styles: $mode passed"
