#!/bin/sh
# A Hebrew note and lines with colour emoji, made through the host's object model and exported
# as a PDF, in a folder of this run's own, removed when it ends. Read back with poppler: each
# line of the Hebrew paragraph, its alignment left as it is, ends at the frame's right edge while
# the Latin paragraph after it starts at the left; an emoji is in the PDF's text, on a Hebrew
# line at its left end; it is painted from a picture finer than 300 pixels an inch, one however
# often it shows, so that at 300 ppi its edges are sharp; the words beside it are as wide as the same words without it, in
# the same font.
#   RunEmojiAndDirectionInPDF.sh <host>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-emoji-direction-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
host=$1
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
    echo "FAILED: $*"
    exit 1
}

cd "$folder" || exit 1
cat >notes.lua <<'LUA'
local hebrew = "תה ירוק עם נענע, יסמין טרי מהגינה שלנו ולימון, ארוז ביד בכל בוקר"
local doc = getdom():documents():add({pageWidth = 400, pageHeight = 400, pagesPerDocument = 1})
local function frame(top, bottom, right, text)
  doc:pages(1):textFrames():add({geometricBounds = {top, 30, bottom, right}, pointSize = 12, contents = text})
end
frame(30, 130, 230, hebrew .. "\rGreen tea with mint and jasmine, packed by hand")
-- Each line on a frame of its own: with an emoji at one end, and the same words without it.
frame(150, 170, 370, "Green tea with mint 🍵")
frame(180, 200, 370, "Green tea with mint")
frame(210, 230, 370, "🍋 Lemon balm and sage")
frame(240, 260, 370, "Lemon balm and sage")
frame(270, 290, 370, "תה ירוק 🍵")
doc:exportFile("Notes.pdf")
LUA
"$host" script workspace notes.lua >out.txt 2>err.txt || { cat out.txt err.txt; fail "notes.lua failed"; }
grep -F 'no installed font' err.txt && fail "a character has no font"

pdftotext -bbox Notes.pdf words.html || fail "pdftotext failed"
pdfimages -list Notes.pdf >images.txt || fail "pdfimages failed"
pdftoppm -r 300 Notes.pdf page || fail "pdftoppm failed"
pdffonts Notes.pdf >fonts.txt || fail "pdffonts failed"
[ "$(tail -n +3 fonts.txt | grep -cv 'NotoSans-Regular\|NotoSansHebrew-Regular')" = 0 ] ||
    { cat fonts.txt; fail "the PDF uses a font but Noto Sans and Noto Sans Hebrew"; }

"$python" - words.html images.txt page-1.ppm <<'PY' || exit 1
import re, sys
words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in
         re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                    open(sys.argv[1], encoding='utf-8').read())]
failures = []
def within(top, bottom):
    return [w for w in words if top <= (w[1] + w[3]) / 2 <= bottom]
def hebrew(text):
    return any('\u0590' <= c <= '\u05ff' for c in text)

# The Hebrew paragraph's lines end at the frame's right edge (230), the Latin one's start at 30.
lines = {}
for w in within(30, 130):
    lines.setdefault(round(w[1]), []).append(w)
for top, line in sorted(lines.items()):
    if any(hebrew(w[4]) for w in line):
        if not 228 <= max(w[2] for w in line) <= 230.5:
            failures.append('a Hebrew line ends at %.1f, not at the frame\'s right edge' % max(w[2] for w in line))
    elif not 29.5 <= min(w[0] for w in line) <= 31:
        failures.append('a Latin line starts at %.1f, not at the frame\'s left edge' % min(w[0] for w in line))
if len(lines) < 4:
    failures.append('the note frame shows %d lines, not two of Hebrew and two of Latin' % len(lines))

# The emoji are text, and the words beside them keep their width.
def found(top, bottom):
    return {w[4]: w for w in within(top, bottom)}
for top, plain, emoji in [(150, 180, '🍵'), (210, 240, '🍋')]:
    with_emoji, without = found(top, top + 20), found(plain, plain + 20)
    if emoji not in with_emoji:
        failures.append('the PDF\'s text lacks %s' % emoji)
    for text, w in without.items():
        other = with_emoji.get(text)
        if not other or abs((other[2] - other[0]) / (w[2] - w[0]) - 1) > 0.01:
            failures.append('"%s" beside %s is %s points wide, %.2f without it' %
                            (text, emoji, '%.2f' % (other[2] - other[0]) if other else 'not found', w[2] - w[0]))
hebrew_line = found(270, 290)
if '🍵' not in hebrew_line or not all(hebrew_line['🍵'][2] <= w[0] for t, w in hebrew_line.items() if hebrew(t)):
    failures.append('the emoji ending the Hebrew line is not at its left end: %s' % sorted(hebrew_line))

# Painted from pictures finer than print: each image's resolution on the page.
for row in open(sys.argv[2]).read().splitlines()[2:]:
    fields = row.split()
    if int(fields[12]) < 300 or int(fields[13]) < 300:
        failures.append('a picture on the page has %s x %s pixels an inch' % (fields[12], fields[13]))
# One picture of each emoji, however often it shows (the cup twice).
objects = {row.split()[10] for row in open(sys.argv[2]).read().splitlines()[2:] if row.split()[2] == 'image'}
if len(objects) != 2:
    failures.append('the two emoji are painted from %d pictures' % len(objects))

# At 300 ppi the cup's edges go from light to dark between neighbouring pixels, not across a blur.
data = open(sys.argv[3], 'rb').read()
header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
width, height = int(header.group(1)), int(header.group(2))
pixels = data[header.end():]
def light(x, y):
    i = (y * width + x) * 3
    return sum(pixels[i:i + 3]) / 3
cup = found(150, 170).get('🍵')
if cup:
    k = 300 / 72
    x0, y0, x1, y1 = (int(v * k) for v in cup[:4])
    step = max(abs(light(x, y) - light(x + 1, y)) for y in range(y0, y1) for x in range(x0, x1))
    if step < 50:
        failures.append('the emoji at 300 ppi is blurred: its sharpest step between pixels is %d of 255' % step)
for failure in failures:
    print('FAILED: ' + failure)
sys.exit(1 if failures else 0)
PY
echo "emoji and direction passed"
