#!/bin/sh
# The host program's pictures read back as a person would read them, in a folder of this
# run's own, removed when it ends.
#   CheckPictures.sh panel <host> <example>
#     The panel job with --png: tesseract finds the SKU and product name of every row the
#     job printed from the panel's draw.
#   CheckPictures.sh panel-grouped <host> <example>
#     The same grouped by Category: tesseract, reading the picture as one column of lines,
#     finds each group with its count ("Living (2)") and the name of every product.
#   CheckPictures.sh panel-search <host> <example>
#     The panel job with a search for "lamp" typed into the quick search box: tesseract finds
#     the count "1 match" and the one product's name in the picture.
#   CheckPictures.sh rules-panel <host> <example>
#     The panel job on examples/rules' rules document with --rules, a rule clicked and a png line: tesseract finds
#     two of the document's rule names in the formatting rules panel's picture.
#   CheckPictures.sh versions-panel <host> <examples>
#     The versions job on examples/versions set up and paginated (RunVersionsExample.sh), with
#     --png: tesseract finds the versions DE and FR in the versions panel's picture.
#   CheckPictures.sh field-options <host> <example>
#     The panel job's --user file opens the field options on Name and takes its picture with a
#     png step: tesseract reads the tab titles; a png line then writes
#     the front window's picture.
#   CheckPictures.sh cleansing-preview <host> <example>
#     The dialog job's cleansing list over "a=b;" and the sample "abc": its pair edited to
#     "b=", then its Preview; the preview's picture, taken by a png step, reads "ac" in
#     tesseract. Without tesseract it ends with 77, which the test takes as skipped.
#   CheckPictures.sh panel-world <host> <example>
#     The panel job over examples/panels/world.csv (names in Latin with diacritics, Greek,
#     Cyrillic, Japanese, Chinese, Arabic, Hebrew, Devanagari, Thai) with --png: every name
#     printed as the data holds it, no character named as missing, and tesseract reads the
#     Latin names with J and L whole. Over a copy with a character no font has, the job names
#     it and the window.
set -u
# One thread for tesseract: beside a whole test run its threads wait on each other for minutes.
export OMP_THREAD_LIMIT=1
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-pictures-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

fail() {
    echo "CheckPictures.sh: $*"
    exit 1
}

mode=$1
shift
example=$2
. "$(dirname "$0")/CatalogueData.sh"
case $mode in
panel)
    host=$1 example=$2
    "$host" --sandbox "$folder/sandbox" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --png "$folder/panel.png" >"$folder/out.txt" ||
        fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    tesseract "$folder/panel.png" "$folder/read" >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    # The rows after the "from row" line: "  SKU | Name | Price | ...".
    sed -n '/^The catalogue.s panel, from row/,$p' "$folder/out.txt" | sed -n 's/^  \(TB-[0-9]*\) | \([^|]*\) | .*/\1\n\2/p' >"$folder/expected.txt"
    [ -s "$folder/expected.txt" ] || fail "the job printed no rows"
    while IFS= read -r text; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done <"$folder/expected.txt"
    echo "Every printed row is in the picture: $(tr '\n' ' ' <"$folder/expected.txt")"
    ;;
panel-grouped)
    host=$1 example=$2
    "$host" --sandbox "$folder/sandbox" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --group Category --png "$folder/panel.png" >"$folder/out.txt" ||
        fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    tesseract "$folder/panel.png" "$folder/read" --psm 4 >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    sed -n '/^The catalogue.s panel, from row/,$p' "$folder/out.txt" | sed -n 's/^  TB-[0-9]* | \([^|]*\) | .*/\1/p' >"$folder/expected.txt"
    [ -s "$folder/expected.txt" ] || fail "the job printed no rows"
    while IFS= read -r text; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done <"$folder/expected.txt"
    # Beside the group's icon tesseract may join the count to the name.
    for group in "Living (2)" "Kitchen (1)"; do
        pattern=$(printf '%s' "$group" | sed 's/ (/ ?[(]/; s/)/[)]/')
        grep -qE "$pattern" "$folder/read.txt" || fail "\"$group\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
        echo "$group" >>"$folder/expected.txt"
    done
    echo "Every group and product is in the picture: $(tr '\n' ' ' <"$folder/expected.txt")"
    ;;
panel-search)
    host=$1 example=$2
    printf 'panel Catalogue: type 0xe54b2 "lamp"\n' >"$folder/user.txt"
    "$host" --sandbox "$folder/sandbox" --user "$folder/user.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --png "$folder/panel.png" \
        >"$folder/out.txt" || fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    tesseract "$folder/panel.png" "$folder/read" >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    for text in "1 match" "Oak Desk Lamp"; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done
    grep -q "Linen Cushion" "$folder/read.txt" && fail "a product the search left out is in the picture"
    echo "The picture shows the search's count and its one product: 1 match, Oak Desk Lamp"
    ;;
rules-panel)
    host=$1 example=$2
    printf 'click 0xe54c1 50 10\npng %s\n' "$folder/rules.png" >"$folder/user.txt"
    document_of rules/make-rules-document.lua "$folder/sandbox" "$folder/sandbox/Workspace" Rules.tzdoc
    "$host" --sandbox "$folder/sandbox" --user "$folder/user.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document "$folder/sandbox/Workspace/Rules.tzdoc" --rules \
        >"$folder/out.txt" || fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    tesseract "$folder/rules.png" "$folder/read" >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    for text in "Kitchen Card" "Price Tag"; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done
    echo "The rules panel's picture shows two rule names"
    ;;
versions-panel)
    host=$1 example=$2
    : >"$folder/none.txt"
    sh "$(dirname "$0")/RunVersionsExample.sh" --png "$folder/versions.png" "$host" "$example" "$folder/none.txt" \
        >"$folder/out.txt" || fail "the versions job failed: $(tail -3 "$folder/out.txt")"
    # Sparse text: the names sit among the cells' borders.
    tesseract "$folder/versions.png" "$folder/read" --psm 11 >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    for text in DE FR; do
        grep -qw "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done
    echo "The versions panel's picture shows DE and FR"
    ;;
panel-world)
    host=$1 example=$2
    "$host" --sandbox "$folder/sandbox" panel "$folder/ws" --data "World=$example/../panels/world.csv" --png "$folder/world.png" \
        >"$folder/out.txt" || fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    grep -F 'no installed font' "$folder/out.txt" && fail "a character of the data has no font"
    # world.csv: SKU,Name,Market; no quoted commas.
    awk -F, 'NR > 1 { print $1 " | " $2 " | " $3 }' "$example/../panels/world.csv" >"$folder/rows.txt"
    while IFS= read -r row; do
        grep -qF "  $row" "$folder/out.txt" || fail "the panel does not show \"$row\": $(cat "$folder/out.txt")"
    done <"$folder/rows.txt"
    tesseract "$folder/world.png" "$folder/read" >/dev/null 2>&1 || fail "tesseract cannot read the picture"
    for text in "Jug" "Gift Box Jasmine" "Loose Leaf"; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done
    printf 'SKU,Name,Market\nTW-900,Tea \315\270 Pot,XX\n' >"$folder/unknown.csv"
    "$host" --sandbox "$folder/sandbox2" panel "$folder/ws2" --data "Unknown=$folder/unknown.csv" --png "$folder/unknown.png" \
        >"$folder/out2.txt" || fail "the panel job failed: $(tail -3 "$folder/out2.txt")"
    grep -E '^Warning: the window "[^"]*" shows characters that no installed font has, drawn as boxes: U[+]0378$' \
        "$folder/out2.txt" || fail "the missing character is not named: $(cat "$folder/out2.txt")"
    echo "Every script of the data is in the picture, its Latin names whole: Jug, Gift Box Jasmine, Loose Leaf"
    ;;
cleansing-preview)
    host=$1 example=$2
    command -v tesseract >/dev/null 2>&1 || { echo "tesseract is not installed"; exit 77; }
    printf '%s\n' 'dialog 498: double-click 0x8cc02 100 25; click 0xa4213; ok' \
        'dialog 499: set 0xa4265 "b"; set 0xa4266 ""; ok' "dialog 494: png \"$folder/p.png\"; ok" >"$folder/user.txt"
    "$host" --sandbox "$folder/sandbox" --user "$folder/user.txt" dialog "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" EditCleansingOptions "a=b;" abc \
        >"$folder/out.txt" 2>&1 || fail "the dialog job failed: $(tail -3 "$folder/out.txt")"
    grep -qF 'options: "a=b;" -> "b=;"' "$folder/out.txt" || fail "the pair was not edited: $(cat "$folder/out.txt")"
    [ "$(head -c 4 "$folder/p.png" | tail -c 3)" = "PNG" ] || fail "the png step wrote no picture: $(tail -5 "$folder/out.txt")"
    # The red bar that marks the deletion crosses the "a" and tesseract reads it as a "d": a
    # reader looks past the marks, so red pixels go white before the picture is read.
    convert "$folder/p.png" ppm:- >"$folder/p.ppm" 2>/dev/null || fail "the picture cannot be converted"
    python3 - "$folder/p.ppm" "$folder/text.ppm" <<'STRIP' || fail "the marks cannot be taken off the picture"
import sys
header, width_height, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
pixels = bytearray(pixels)
for i in range(0, len(pixels) - 2, 3):
    if pixels[i] > 150 and pixels[i + 1] < 120 and pixels[i + 2] < 120:
        pixels[i:i + 3] = b"\xff\xff\xff"
open(sys.argv[2], "wb").write(b"\n".join([header, width_height, depth, b""]) + pixels)
STRIP
    tesseract "$folder/text.ppm" "$folder/read" --psm 11 >/dev/null 2>&1 || fail "tesseract cannot read the preview's picture"
    grep -qx 'ac' "$folder/read.txt" || fail "\"ac\" is not a line of the picture; tesseract read: $(cat "$folder/read.txt")"
    echo "The preview's picture shows the result: ac"
    ;;
field-options)
    host=$1 example=$2
    # A Shift double click on the Name header opens the field options; the dialog line's png
    # step takes its picture, a png line later the front window's, the panel's.
    printf 'dialog 292: png "%s"; cancel\ndouble-click 130 10 shift\npng "%s"\n' "$folder/d.png" "$folder/p.png" >"$folder/user.txt"
    "$host" --sandbox "$folder/sandbox" --user "$folder/user.txt" panel "$folder/sandbox/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" >"$folder/out.txt" ||
        fail "the panel job failed: $(tail -3 "$folder/out.txt")"
    [ "$(head -c 4 "$folder/p.png" | tail -c 3)" = "PNG" ] || fail "the png line wrote no picture: $(tail -5 "$folder/out.txt")"
    tesseract "$folder/d.png" "$folder/read" --psm 11 >/dev/null 2>&1 || fail "tesseract cannot read the dialog's picture"
    for text in "General" "Field Type"; do
        grep -qF "$text" "$folder/read.txt" || fail "\"$text\" is not in the picture; tesseract read: $(cat "$folder/read.txt")"
    done
    echo "The dialog's picture shows its tabs: General, Field Type"
    ;;
*)
    echo "CheckPictures.sh: unknown mode $mode"
    exit 2
    ;;
esac
