#!/bin/sh
# Paragraphs of Arabic, Latin and Hebrew in one story, made through the host's object model
# and drawn as a PDF and a PNG, in a folder of this run's own, removed when it ends: the PDF's
# text holds every word; each script is set in its own font, the Latin words among Arabic in
# the Latin one; a paragraph that starts in Arabic or Hebrew goes right to left on every line
# (a line that opens with Latin words shows them at its right end) and its right-aligned lines'
# ink ends at the frame's right edge, while the Latin paragraph between them starts at its left;
# a word coloured inside a line shows in its colour. Text in a named family and style keeps it
# for its Latin words and sets each other script in a font that has it, in the same weight.
#   RunMixedScripts.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-mixed-scripts-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
cat >scripts.lua <<'LUA'
local arabic = "شاي أخضر بالنعناع Green Tea مع الياسمين والليمون الطازج من Garden Fresh Mint حديقتنا (١٢٣) 45 كيلو"
local latin = "Green tea with mint شاي أخضر and jasmine from our own garden, packed by hand"
local hebrew = "תה ירוק עם נענע Green Tea וגם יסמין טרי מהגינה שלנו Garden Fresh Tea עם לימון"
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 400, pagesPerDocument = 1})
local frame = doc:pages(1):textFrames():add({geometricBounds = {30, 30, 370, 230}, pointSize = 14,
                                             contents = arabic .. "\r" .. latin .. "\r" .. hebrew})
-- Characters are counted in UTF-16 units, as the host's text keeps them.
local function units(text)
  local n = 0
  for _, c in utf8.codes(text) do n = n + (c >= 0x10000 and 2 or 1) end
  return n
end
local hebrewStart = units(arabic) + units(latin) + 3
frame:characters(1):justification("Justification.RIGHT_ALIGN")
frame:characters(hebrewStart):justification("Justification.RIGHT_ALIGN")
-- The Latin words that open a line of each right-to-left paragraph, in red.
local function paint(paragraphStart, text, words)
  local first = paragraphStart + units(string.sub(text, 1, string.find(text, words, 1, true) - 1))
  for i = first, first + units(words) - 1 do frame:characters(i):fillColor("#cc0000") end
end
paint(1, arabic, "Garden Fresh Mint")
paint(hebrewStart, hebrew, "Fresh Tea")
-- And a word inside a line of the Latin paragraph, between black ones.
paint(units(arabic) + 2, latin, "jasmine")
doc:save("Scripts.tzdoc")
doc:exportFile("Scripts.pdf")
local serif = getdom():documents():add({pageWidth = 400, pageHeight = 200, pagesPerDocument = 1})
serif:pages(1):textFrames():add({geometricBounds = {20, 20, 180, 380}, pointSize = 14, appliedFont = "Noto Serif",
                                 fontStyle = "Bold", contents = "Mint tea شاي أخضر with lemon תה ירוק, 12 jars"})
serif:exportFile("Serif.pdf")
LUA
"$host" script workspace scripts.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "scripts.lua failed"; }
grep -F 'no installed font' err.txt && fail "a character has no font"

# Every word comes back from the PDF; poppler puts right-to-left text between embedding marks.
pdftotext Scripts.pdf - | sed 's/\xe2\x80[\xaa\xab\xac]//g' >text.txt || fail "pdftotext failed"
for word in شاي بالنعناع الياسمين حديقتنا ١٢٣ 45 كيلو Green Tea Garden Fresh Mint jasmine packed hand \
    תה ירוק נענע יסמין מהגינה שלנו לימון; do
    grep -qF -- "$word" text.txt || { cat text.txt; fail "the PDF's text lacks \"$word\""; }
done
# Each script in its own font: the Latin words among the Arabic in the Latin font, and no
# other font standing in for a sign or a digit.
pdffonts Scripts.pdf >fonts.txt || fail "pdffonts failed"
for font in NotoSans-Regular NotoSansArabic-Regular NotoSansHebrew-Regular; do
    grep -q "+$font " fonts.txt || { cat fonts.txt; fail "the PDF does not use $font"; }
done
[ "$(tail -n +3 fonts.txt | grep -cv 'NotoSans-Regular\|NotoSansArabic-Regular\|NotoSansHebrew-Regular')" = 0 ] ||
    { cat fonts.txt; fail "the PDF uses another font"; }

# The named face for the Latin words and the digits, the Arabic and Hebrew in their own fonts
# in its weight: nothing in the stack's Latin font.
pdftotext Serif.pdf - | sed 's/\xe2\x80[\xaa\xab\xac]//g' >serif.txt || fail "pdftotext failed"
for word in Mint tea شاي أخضر with lemon תה ירוק 12 jars; do
    grep -qF -- "$word" serif.txt || { cat serif.txt; fail "the serif PDF's text lacks \"$word\""; }
done
pdffonts Serif.pdf >serif-fonts.txt || fail "pdffonts failed"
for font in NotoSerif-Bold NotoSansArabic-Bold NotoSansHebrew-Bold; do
    grep -q "+$font " serif-fonts.txt || { cat serif-fonts.txt; fail "the serif PDF does not use $font"; }
done
[ "$(tail -n +3 serif-fonts.txt | grep -cv 'NotoSerif-Bold\|NotoSansArabic-Bold\|NotoSansHebrew-Bold')" = 0 ] ||
    { cat serif-fonts.txt; fail "the serif PDF uses another font"; }

"$host" dump Scripts.tzdoc --png pictures --scale 3 >dump.txt 2>&1 || { cat dump.txt; fail "Scripts.tzdoc does not open"; }
"$python" - "pictures/Spread 1.png" <<'PY' || exit 1
import re, subprocess, sys
scale = 3
data = subprocess.run(['convert', sys.argv[1], 'ppm:-'], capture_output=True, check=True).stdout
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
width, height = int(header.group(1)), int(header.group(2))
pixels = data[header.end():]
def at(x, y):
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]
def ink(rgb):
    r, g, b = rgb
    if r > 150 and g < 100 and b < 100: return 'red'
    if r < 110 and g < 110 and b < 110: return 'black'
    return None
# The page is white on the grey pasteboard; the frame stands from 30 to 230 points across it.
page = next(x for x in range(width) if at(x, height // 2) == (255, 255, 255))
top = next(y for y in range(height) if at(width // 2, y) == (255, 255, 255))
left, right = page + 30 * scale, page + 230 * scale
# Lines of 14 points are 16.8 apart: four of Arabic, three of Latin, three of Hebrew.
paragraphs = ['rtl'] * 4 + ['ltr'] * 3 + ['rtl'] * 3
opening_in_latin = {2: 'Garden Fresh Mint', 9: 'Fresh Tea'}
failures = []
for line, direction in enumerate(paragraphs):
    y0, y1 = top + int((30 + 16.8 * line) * scale), top + int((30 + 16.8 * (line + 1)) * scale)
    found = [(x, kind) for y in range(y0, y1) for x in range(left - 30, right + 30) if (kind := ink(at(x, y)))]
    if not found:
        failures.append('line %d has no ink' % line)
        continue
    first, last = (min(x for x, _ in found) - left) / scale, (max(x for x, _ in found) - right) / scale
    if direction == 'rtl' and not -2 <= last <= 0.5:
        failures.append('line %d of a right-to-left paragraph ends %.1f points from the right edge' % (line, last))
    if direction == 'ltr' and not 0 <= first <= 1.5:
        failures.append('line %d of the Latin paragraph starts %.1f points from the left edge' % (line, first))
    if line in opening_in_latin:
        reds = [x for x, kind in found if kind == 'red']
        blacks = [x for x, kind in found if kind == 'black']
        if not reds or not blacks or max(reds) < max(blacks) or min(reds) < max(blacks) - 2 * scale:
            failures.append('line %d does not show "%s", its first words, at its right end' % (line, opening_in_latin[line]))
# "and jasmine from our own": the red word between black ones.
band = [(x, ink(at(x, y))) for y in range(top + int((30 + 16.8 * 5) * scale), top + int((30 + 16.8 * 6) * scale))
        for x in range(left - 30, right + 30)]
reds = [x for x, kind in band if kind == 'red']
blacks = [x for x, kind in band if kind == 'black']
if not reds or not blacks or not min(blacks) < min(reds) < max(reds) < max(blacks):
    failures.append('"jasmine" is not shown red between the black words of its line')
for failure in failures:
    print('FAILED: ' + failure)
sys.exit(1 if failures else 0)
PY
echo "mixed scripts passed"
