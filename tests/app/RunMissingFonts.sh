#!/bin/sh
# Text set in families the machine lacks, in a folder of this run's own removed when it ends:
# a run that saves, exports and saves again warns once of each family its text uses, naming
# the document and the family it is drawn in (fontconfig's stand-in, or the family of text
# naming none); a family only a style names, and installed ones, are not told; a later run
# that draws the saved document tells again, naming it; a document of installed families
# draws without a word.
#   RunMissingFonts.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-missing-fonts-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
cat >fonts.lua <<'LUA'
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
local page = doc:pages(1)
doc:characterStyles():add({name = "Greek", appliedFont = "Symbol"})
page:textFrames():add({geometricBounds = {20, 20, 50, 380}, contents = "Rakes", appliedFont = "Arial"})
page:textFrames():add({geometricBounds = {60, 20, 90, 380}, contents = "Spades", appliedFont = "Arial", fontStyle = "Bold"})
page:textFrames():add({geometricBounds = {100, 20, 130, 380}, contents = "Hoes", appliedFont = "Minion Pro"})
page:textFrames():add({geometricBounds = {140, 20, 170, 380}, contents = "Forks", appliedFont = "Noto Serif"})
doc:save("Tools.tzdoc")
doc:exportFile("Tools.pdf")
doc:save()
local plain = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
plain:pages(1):textFrames():add({geometricBounds = {20, 20, 50, 380}, contents = "Rakes", appliedFont = "Noto Serif"})
plain:save("Plain.tzdoc")
plain:exportFile("Plain.pdf")
LUA
"$host" script workspace fonts.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "fonts.lua failed"; }
cat err.txt
[ -s Tools.pdf ] && [ -s Plain.pdf ] || fail "the PDFs were not written"
arial='uses the font "Arial", not installed: drawn in "Nimbus Sans"'
minion='uses the font "Minion Pro", not installed: drawn in "Noto Sans"'
[ "$(grep -c "$arial" err.txt)" = 1 ] && [ "$(grep -c "$minion" err.txt)" = 1 ] ||
    fail "each missing family is not told exactly once"
grep "$arial" err.txt | grep -q 'document "Untitled-1"' || fail "the warning does not name the document"
[ "$(grep -c 'not installed: drawn in' err.txt)" = 2 ] || fail "a family no text uses, or an installed one, is told"
"$host" dump Tools.tzdoc --png pictures >dump.txt 2>&1 || { cat dump.txt; fail "Tools.tzdoc does not open"; }
grep "$arial" dump.txt | grep -q 'document "Tools.tzdoc"' && grep -q "$minion" dump.txt ||
    { cat dump.txt; fail "drawing the saved document does not tell of its missing fonts"; }
# The job's --save keeps a copy of the front document, which tells the same.
printf '%s\n' 'getdom():open("Tools.tzdoc")' >front.lua
"$host" script workspace front.lua --save Copy.tzdoc >copy.txt 2>&1 || { cat copy.txt; fail "front.lua failed"; }
grep "$arial" copy.txt | grep -q 'document "Tools.tzdoc"' || { cat copy.txt; fail "saving a copy does not tell of its missing fonts"; }
"$host" dump Plain.tzdoc --png plain >plain.txt 2>&1 || { cat plain.txt; fail "Plain.tzdoc does not open"; }
grep 'not installed' plain.txt && fail "a document of installed fonts is told of missing ones"
echo "missing fonts passed"
