#!/bin/sh
# What a job run makes is kept, filled, where the host would save it, and the jobs run on data
# of the user's own; in a folder of this run's own, removed when it ends.
#   RunKeptDocuments.sh merged <host> <example>
#     Create Merged Documents through the dialog job on a small shop's data (its key not the
#     first column, its price mask and picture folder given on the command line) with the card
#     examples/templates/make-card.lua makes as the template, in every layout: each copy the run saved, reopened, shows
#     every record's name, price and picture where the layout puts them. A second run keeps
#     the first run's copies and names its own on; --save and --pdf keep the front copy.
#   RunKeptDocuments.sh script <host> <example>
#     --save and --pdf of the front document, a new document the script made saved and
#     listed, and no file that was there written over.
#   RunKeptDocuments.sh panel <host> <example>
#     The panel job on the user's own data source in a folder of its own, and --save and --pdf
#     of the document in front (examples/panels' price list).
#   RunKeptDocuments.sh data <host> <example>
#     --key, --fields and --field on a data source made from a CSV; bad ones named with their
#     file or option and reason, leaving no data source behind; a data source there already
#     keeps its settings.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-kept-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3
. "$(dirname "$0")/CatalogueData.sh"
cd "$folder" || exit 1

fail() {
    echo "FAILED: $*"
    exit 1
}

# The shop's pictures, each of a size of its own so that a reopened document shows whose it
# is: A-n.png is (40 + n) x (30 + n) pixels.
make_pictures() {
    mkdir -p pics
    python3 - <<'PY' || fail "the pictures could not be made"
import struct, zlib
def png(path, w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
for n in range(1, 6):
    png('pics/A-%d.png' % n, 40 + n, 30 + n, (40 * n, 100, 200))
PY
}

# Five products with quotes and commas in a name, a line break in a description, German and
# Japanese text; the key is the third column.
make_shop() {
    cat >shop.csv <<'CSV'
Name,Price,Article,Picture,Description
"Lampe ""Eiche"", groß",49.90,A-1,A-1.png,"Warmes Licht, Eiche"
Kissen aus Leinen,24.50,A-2,A-2.png,"Leinen
zweite Zeile"
急須 (Teekanne),18.00,A-3,A-3.png,Gusseisen
Tasse,7.25,A-4,A-4.png,Steingut
Übertopf,12.00,A-5,A-5.png,Ton
CSV
}

names() { echo 'Lampe "Eiche", groß|Kissen aus Leinen|急須 (Teekanne)|Tasse|Übertopf'; }
prices() { echo '$49.90|$24.50|$18.00|$7.25|$12.00'; }
nth() { echo "$1" | cut -d'|' -f"$2"; }

# Record n is on page p of the document: its name and price in the page's text (the Japanese
# name, which the PDF's font cannot show, in the document's dump), its picture among the page's
# images.
expect_record() {
    document=$1 pdf=$2 page=$3 n=$4
    name=$(nth "$(names)" "$n") price=$(nth "$(prices)" "$n")
    text=$(pdftotext -f "$page" -l "$page" "$pdf" -)
    if [ "$n" -eq 3 ]; then
        grep -qF "$name" "$document.dump" || fail "$document: no name of record $n"
    else
        echo "$text" | grep -qF "$name" || fail "$document: page $page lacks the name \"$name\": $text"
    fi
    echo "$text" | grep -qF "$price" || fail "$document: page $page lacks the price $price of record $n"
    pdfimages -f "$page" -l "$page" -list "$pdf" | awk -v w=$((40 + n)) -v h=$((30 + n)) '$4 == w && $5 == h { found = 1 } END { exit !found }' ||
        fail "$document: page $page lacks the picture of record $n"
}

# Reopens a saved copy: its dump, and its pages as a PDF of `pages` pages.
reopen() {
    document=$1 pages=$2
    "$host" dump "$document" --pdf "$document.pdf" >"$document.dump" 2>&1 || fail "$document could not be reopened"
    grep -q "^PDF written: .*, $pages page(s)$" "$document.dump" || fail "$document does not have $pages pages"
}

case $mode in
merged)
    cp "$example/../templates/make-card.lua" . || fail "examples/templates has no make-card.lua"
    "$host" --sandbox "$folder/card" script ws-card make-card.lua >card.txt 2>&1 || { cat card.txt; fail "make-card.lua failed"; }
    [ -f Card.tzdoc ] || fail "make-card.lua saved no card template"
    make_pictures
    make_shop
    # Each layout's settings in the dialog: multiple items per page in rows or in columns, one
    # record per page range, one record per document.
    for layout in rows columns range documents; do
        case $layout in
        rows) choice='choose 0xa423d #1; check 0xa423e' ;;
        columns) choice='choose 0xa423d #1; check 0xa423f' ;;
        range) choice='choose 0xa423d #0' ;;
        documents) choice='choose 0xa423d #2' ;;
        esac
        printf 'dialog 493: %s; ok\n' "$choice" >"$layout.txt"
        ws=$folder/ws-$layout
        "$host" --sandbox "$folder/sandbox-$layout" --user "$layout.txt" dialog "$ws" --data Shop=shop.csv --key Article \
            --field 'Price: type=numeric category=currency mask="$###,###.##"' \
            --field "Picture: locationtype=folder imagepath=\"$folder/pics\" imagescale=proportionally" \
            --document Card.tzdoc --resource 493 >"$layout.out" 2>&1 || { cat "$layout.out"; fail "the $layout run failed"; }
        grep -q '^Result: closed$' "$layout.out" || fail "the dialog did not close with OK in $layout"
        scripts=$ws/Shop/Scripts
        case $layout in
        rows | columns)
            grep -qF "  Card-1.tzdoc, 2 pages: saved in $scripts/Card-1.tzdoc" "$layout.out" || fail "$layout: the copy was not kept: $(cat "$layout.out")"
            reopen "$scripts/Card-1.tzdoc" 2
            for n in 1 2 3 4; do expect_record "$scripts/Card-1.tzdoc" "$scripts/Card-1.tzdoc.pdf" 1 $n; done
            expect_record "$scripts/Card-1.tzdoc" "$scripts/Card-1.tzdoc.pdf" 2 5
            # The second card follows the first across in rows, below it in columns.
            if [ $layout = rows ]; then second='bounds 296 1[0-9.]+ [0-9.]+ [0-9.]+ pixels 42 32'; else second='bounds 36 4[0-9.]+ [0-9.]+ [0-9.]+ pixels 42 32'; fi
            grep -Eq "image uid [0-9]+ $second " "$scripts/Card-1.tzdoc.dump" || fail "$layout: the second card is not where the layout puts it"
            ;;
        range)
            grep -qF "  Card-1.tzdoc, 5 pages: saved in $scripts/Card-1.tzdoc" "$layout.out" || fail "range: the copy was not kept: $(cat "$layout.out")"
            reopen "$scripts/Card-1.tzdoc" 5
            for n in 1 2 3 4 5; do expect_record "$scripts/Card-1.tzdoc" "$scripts/Card-1.tzdoc.pdf" $n $n; done
            ;;
        documents)
            for n in 1 2 3 4 5; do
                grep -qF "  Card-$n.tzdoc, 1 page: saved in $scripts/Card-$n.tzdoc" "$layout.out" || fail "documents: copy $n was not kept"
                reopen "$scripts/Card-$n.tzdoc" 1
                expect_record "$scripts/Card-$n.tzdoc" "$scripts/Card-$n.tzdoc.pdf" 1 $n
            done
            ;;
        esac
        echo "merged: $layout kept every record"
    done

    # Again on the rows workspace, its data source there already: the first copy stays as it
    # was, the new one is named on and is the front document that --save and --pdf keep.
    scripts=$folder/ws-rows/Shop/Scripts
    before=$(cksum <"$scripts/Card-1.tzdoc")
    "$host" --sandbox "$folder/again" --user rows.txt dialog "$folder/ws-rows" --data Shop=shop.csv --document Card.tzdoc \
        --resource 493 --save front.tzdoc --pdf front.pdf >again.out 2>&1 || { cat again.out; fail "the second run failed"; }
    grep -qF "  Card-2.tzdoc, 2 pages: saved in $scripts/Card-2.tzdoc" again.out || fail "the second copy was not named on: $(cat again.out)"
    [ "$(cksum <"$scripts/Card-1.tzdoc")" = "$before" ] || fail "the first run's copy was written over"
    grep -qF "The front document Card-2.tzdoc (2 pages) saved as $folder/front.tzdoc" again.out || fail "--save did not keep the front copy"
    grep -qF "PDF written: $folder/front.pdf, 2 page(s)" again.out || fail "--pdf did not export the front copy"
    pdftotext front.pdf - | grep -qF 'Übertopf' || fail "the front copy's PDF lacks the last record"
    echo "merged: a second run keeps the first's copies and names its own on"
    ;;
script)
    # examples/placing's placed fields, made as its README makes them.
    mkdir placing && cp "$example/../placing/place-fields.lua" "$example/../placing/catalogue-fields.xml" placing/ &&
        (cd placing && "$host" --sandbox "$folder/placing-sandbox" script maker place-fields.lua --data "Catalogue=$example/products.csv" \
            --key SKU --fields catalogue-fields.xml) >placing.txt 2>&1 || { tail placing.txt; fail "place-fields.lua failed"; }
    cp "placing/Placed Fields.tzdoc" D.tzdoc || fail "place-fields.lua saved no Placed Fields document"
    before=$(cksum <D.tzdoc)
    echo 'print("ran")' >ran.lua
    "$host" --sandbox "$folder/sandbox" script ws ran.lua --document D.tzdoc --save out.tzdoc --pdf out.pdf >out.txt 2>err.txt ||
        { cat err.txt; fail "the run with --save and --pdf failed"; }
    grep -qF "The front document D.tzdoc (1 page) saved as $folder/out.tzdoc" err.txt || fail "--save: $(cat err.txt)"
    grep -qF "PDF written: $folder/out.pdf, 1 page(s)" err.txt || fail "--pdf: $(cat err.txt)"
    pdftotext out.pdf - | grep -qF 'Oak Desk Lamp' || fail "the PDF lacks the document's text"
    "$host" dump out.tzdoc >dump.txt 2>&1 && grep -qF 'Oak Desk Lamp' dump.txt || fail "the saved copy does not reopen"
    [ "$(cksum <D.tzdoc)" = "$before" ] || fail "the opened document's own file changed"

    # Asked again: out.tzdoc and out.pdf are there already and stay as they are.
    saved=$(cksum <out.tzdoc) exported=$(cksum <out.pdf)
    "$host" --sandbox "$folder/sandbox" script ws ran.lua --document D.tzdoc --save out.tzdoc --pdf out.pdf >out.txt 2>err.txt &&
        fail "a run writing over out.tzdoc ended well"
    grep -qF "was not saved: $folder/out.tzdoc is there already" err.txt || fail "the refusal was not told: $(cat err.txt)"
    grep -qF "was not exported: $folder/out.pdf is there already" err.txt || fail "the PDF's refusal was not told"
    [ "$(cksum <out.tzdoc)" = "$saved" ] && [ "$(cksum <out.pdf)" = "$exported" ] || fail "a file there already was written over"

    # A document the script made and left open is saved in the documents folder and listed; a
    # later run's of the same name goes beside it.
    printf 'local d = getdom():documents():add()\nprint(d:name())\n' >new.lua
    for run in 1 2; do
        "$host" --sandbox "$folder/sandbox" script ws new.lua >out.txt 2>err.txt || { cat err.txt; fail "run $run of new.lua failed"; }
        grep -qF 'Documents made during the run:' err.txt || fail "the new document was not listed"
    done
    grep -qF "  Untitled-1, 1 page: saved in $folder/sandbox/Documents/Untitled-1 2.tzdoc" err.txt || fail "the second new document: $(cat err.txt)"
    "$host" dump "$folder/sandbox/Documents/Untitled-1.tzdoc" >dump.txt 2>&1 || fail "the first new document does not reopen"

    # Without --sandbox the host's folders are temporary and go with the run: the new document is
    # not kept there, and the run says so and how to keep it, or where --save kept it;
    # --keep-sandbox keeps both.
    TMPDIR="$folder/tmp" && mkdir -p "$TMPDIR" && export TMPDIR
    "$host" script ws new.lua >out.txt 2>err.txt || { cat err.txt; fail "new.lua in a temporary sandbox failed"; }
    grep -qF "  Untitled-1, 1 page: not kept: the host's folders are temporary (--save FILE, --sandbox DIR or --keep-sandbox keeps it)" err.txt ||
        fail "the new document's loss was not told: $(cat err.txt)"
    # --save kept it: the list says where, not that it was lost.
    "$host" script ws new.lua --save "$folder/saved.tzdoc" >out.txt 2>err.txt || { cat err.txt; fail "new.lua --save failed"; }
    grep -qxF "  Untitled-1, 1 page: kept as $folder/saved.tzdoc (--save)" err.txt && [ -f "$folder/saved.tzdoc" ] ||
        fail "the saved new document is not listed as kept: $(cat err.txt)"
    "$host" script ws ran.lua >out.txt 2>err.txt || fail "ran.lua in a temporary sandbox failed"
    [ -z "$(ls "$TMPDIR")" ] || fail "a temporary sandbox stayed: $(ls "$TMPDIR")"
    "$host" --keep-sandbox script ws new.lua >out.txt 2>err.txt || { cat err.txt; fail "new.lua with --keep-sandbox failed"; }
    kept=$(sed -n 's/^Sandbox: \(.*\) (kept after the run)$/\1/p' err.txt)
    [ -n "$kept" ] && [ -f "$kept/Documents/Untitled-1.tzdoc" ] || fail "--keep-sandbox did not keep the new document: $(cat err.txt)"
    grep -qF "  Untitled-1, 1 page: saved in $kept/Documents/Untitled-1.tzdoc" err.txt || fail "the kept document: $(cat err.txt)"
    rm -rf "$kept"

    "$host" --sandbox "$folder/sandbox" script ws ran.lua --save none.tzdoc >out.txt 2>err.txt && fail "--save without a document ended well"
    grep -qF 'No document is in front after the run: nothing was saved.' err.txt || fail "no front document was not told"
    [ -e none.tzdoc ] && fail "a file was written without a document"
    echo "script: the front document and the new ones kept"
    ;;
data)
    make_shop
    cat >list.lua <<'LUA'
local records = DATASOURCE.get('Shop'):getrecordset()
for i = 1, 3 do
  local r = records:getrecord(i)
  print(r:key(), r:field('Price'):content())
end
LUA
    tab=$(printf '\t')
    run() {
        "$host" --sandbox "$folder/sandbox" script ws "$@" >out.txt 2>err.txt
        status=$?
    }
    run list.lua --data Shop=shop.csv --key Article --field 'Price: type=numeric category=currency mask="$###,###.##"'
    [ $status -eq 0 ] || { cat err.txt; fail "the run over the shop failed"; }
    printf '%s\n' "A-1${tab}\$49.90" "A-2${tab}\$24.50" "A-3${tab}\$18.00" >expected.txt
    cmp -s expected.txt out.txt || { cat out.txt err.txt; fail "the shop's records are not keyed and priced as asked"; }
    grep -q 'keyfields = "Article"' ws/Shop/Data/Datasource.xml || fail "the key was not kept with the data source"

    # There already: opened as it is, its key and settings kept, and said so.
    run list.lua --data Shop=shop.csv --key Name
    [ $status -eq 0 ] && cmp -s expected.txt out.txt || fail "the data source there already changed"
    grep -qF 'the data source "Shop" is there already: its key and field settings stay as they are' err.txt ||
        fail "the kept settings were not told"

    # A field definitions file as the data source panel writes and reads one.
    cat >fields.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<tabrova>
<fielddefinitions>
  <field name="Price" type="numeric" category="currency" mask="###,###.## EUR"/>
</fielddefinitions>
</tabrova>
XML
    sed 's/Shop/FromFile/' list.lua >file.lua
    run file.lua --data FromFile=shop.csv --key Article --fields fields.xml
    [ $status -eq 0 ] || { cat err.txt; fail "the run with a field definitions file failed"; }
    grep -qF "A-1${tab}49.90 EUR" out.txt || fail "the file's mask was not taken: $(cat out.txt err.txt)"
    # A --field after the file changes what it names and keeps the file's other settings.
    sed 's/Shop/Both/' list.lua >both.lua
    run both.lua --data Both=shop.csv --key Article --fields fields.xml --field 'Price: mask="###,###.## CHF"'
    [ $status -eq 0 ] || { cat err.txt; fail "the run with a file and a --field failed"; }
    grep -qF "A-1${tab}49.90 CHF" out.txt || fail "the --field's mask was not taken: $(cat out.txt err.txt)"
    grep -qxF 'tabrova-host: Price of "Both" took the --field settings mask=###,###.## CHF' err.txt ||
        fail "the --field's settings were not named with their field: $(cat err.txt)"
    # A digit in a plain mask is a literal: the run warns, showing what 1234.5 becomes, and keeps it.
    run list.lua --data Digits=shop.csv --key Article --field 'Price: type=numeric mask="#,##0.00"'
    [ $status -eq 0 ] || { cat err.txt; fail "the run with a digit in the mask failed"; }
    grep -qF 'tabrova-host: --field "Price: type=numeric mask="#,##0.00"": warning: a digit in the mask #,##0.00 is written as it stands, not a digit position ("#"): 1234.5 is written "12,350.00"' err.txt ||
        fail "no warning of the mask's digit: $(cat err.txt)"
    grep -rq 'name = "Price"[^>]*category = "currency"' ws/Both ||
        fail "the file's category went with a --field that did not name it"

    # Each wrong one names what is wrong; the data source made for it does not stay.
    printf '<tabrova><fielddefinitions>\n<field name="Price" type="numeric"\n</fielddefinitions></tabrova>\n' >broken.xml
    while IFS='|' read -r name options message; do
        # shellcheck disable=SC2086
        eval "run list.lua --data $name=shop.csv $options"
        [ $status -ne 0 ] || fail "$name ended well"
        grep -qF -e "$message" err.txt || fail "$name: expected \"$message\", got: $(cat err.txt)"
        [ -e "ws/$name" ] && fail "$name left a data source behind"
    done <<'CASES'
NoKey|--key Nope|no data source could be made from shop.csv: The key field 'Nope' is not a column of the data.
NoField|--field 'Gone: type=numeric'|--field "Gone: type=numeric": "NoField" has no field "Gone"; its fields: Name Price Article Picture Description
NoColon|--field 'Price type=numeric'|--field "Price type=numeric": it names no field before a ":"
Unclosed|--field 'Price: mask="$#'|--field "Price: mask="$#": the value of mask has no closing '"'
Broken|--fields broken.xml|broken.xml: not well-formed (invalid token) at line 3
Missing|--fields missing.xml|the field settings file missing.xml cannot be read
NoSetting|--field 'Price: type=numeric decimalpoint=.'|--field "Price: type=numeric decimalpoint=.": the field Price has no setting decimalpoint
SameSeparators|--field 'Price: type=numeric decimalseparator=, thousandsseparator=,'|--field "Price: type=numeric decimalseparator=, thousandsseparator=,": the field's decimalseparator and thousandsseparator would both be ","
CASES
    run list.lua --key Article
    [ $status -eq 2 ] || fail "--key without a --data was taken"
    echo "data: keys and field settings from the command line and from a file"
    ;;
panel)
    # The panel of the shop's own data source, made in the folder named as the workspace.
    make_shop
    "$host" --sandbox "$folder/sandbox" panel ws --data Shop=shop.csv --key Article \
        --field 'Price: type=numeric category=currency mask="$###,###.##"' >out.txt 2>&1 || { cat out.txt; fail "the panel job failed"; }
    grep -qF 'The panel of Shop, from row 0:' out.txt || fail "the panel shown is not the shop's: $(cat out.txt)"
    grep -qF '  Tasse | $7.25 | A-4 | A-4.png | Steingut' out.txt || fail "the shop's row is not drawn as its data says"
    [ -f ws/Shop/Data/Datasource.xml ] || fail "the shop was not made in the folder named"
    # The example's panel with examples/panels' price list in front: --save and --pdf keep it.
    document_of panels/make-prices.lua "$folder/example" "$folder/example/Workspace" Prices.tzdoc
    "$host" --sandbox "$folder/example" panel "$folder/example/Workspace" --data "$catalogue" --key SKU --fields "$catalogue_fields" --field "$catalogue_pictures" --document "$folder/example/Workspace/Prices.tzdoc" --save p.tzdoc --pdf p.pdf >out.txt 2>&1 ||
        { cat out.txt; fail "the panel job with --save failed"; }
    grep -qF "The front document Prices.tzdoc (1 page) saved as $folder/p.tzdoc" out.txt || fail "--save: $(tail -3 out.txt)"
    pdftotext p.pdf - | grep -qF 'TB-200 $24.50' || fail "the panel's document is not in the PDF"
    echo "panel: the user's data shown, the front document kept"
    ;;
*)
    fail "no mode $mode"
    ;;
esac
echo "kept documents: $mode passed"
