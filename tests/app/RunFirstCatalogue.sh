#!/bin/sh
# The first catalogue of examples/first-catalogue, run as its README says on a copy of the
# example and a fresh workspace, in a folder of this run's own, removed when it ends; what it
# made is read back from its PDF files.
#   RunFirstCatalogue.sh template|made <host> <example>
#     catalogue.lua, place.txt and pages.lua with the example's template ("template"), or with
#     the template that make-template.lua makes afresh ("made"): every product's name and price
#     on the page the document says its card is on, the cards in reading order eight to a page,
#     as many pages as they fill, a page number on each, one picture per product on its page;
#     after new-prices.lua and the update (update.txt, pages.lua) the Kitchen products show
#     their new prices and none of their old ones, the others as they were, and products.csv
#     holds the new prices with everything else as it was.
#   RunFirstCatalogue.sh workbook <host> <example>
#     The same with the products kept in a workbook (products.xlsx, made here from products.csv
#     with the prices as numbers, and a second sheet), given as --data Products=products.xlsx:
#     the same catalogue; new-prices.lua leaves the workbook as it was, every sheet of it, and
#     writes products-new-prices.xlsx beside it with its header row and the new prices as
#     numbers, which the user takes into the workbook before the update. A sheet named after
#     "#" is the one read; a sheet the workbook lacks is named with those it has.
#   RunFirstCatalogue.sh update <host> <example>
#     The saved catalogue brought up to date by update.txt and pages.lua after a price changed,
#     two products were deleted and three added in products.csv: the synchronisation's counts,
#     the summary telling the deleted products' cards taken out (no field of theirs as placed)
#     and the changed product's card placed again, its changes in the document replaced,
#     every current product in the PDF with its price and none deleted, the new ones after the
#     others in the data's order, no gap left; three more products later take a page added,
#     and with thirty products left the pages emptied at the end are taken out.
#   RunFirstCatalogue.sh pictures <host> <example>
#     One product's picture missing from pictures/ and another's a text file named .jpg: the
#     placing through the rule set warns of each once (the panel's alert, answered from the
#     user's file), naming the product, the field and the file (where the missing one was
#     looked for), and nothing after it names them again; their frames are left empty, the
#     other pictures placed;
#     the panel's Update Document names both in its summary; with a substitute picture set for
#     the field, the substitute stands in for both and the warnings say so.
#   RunFirstCatalogue.sh damaged <host> <example>
#     Three products without a picture in their cell and one whose JPEG is cut short: the placing
#     tells the damaged file, and the three once as a count, not as files not found; after a
#     product's picture went and its record changed, the update tells its picture once, as the
#     card placed again shows it.
#   RunFirstCatalogue.sh overset <host> <example>
#     One product's description longer than its card's frame: the end of the placing names the
#     products whose cards the rule-set frame hides and the product of the card whose frame
#     hides text, by key and data source, as the end of pages.lua names the latter again.
#   RunFirstCatalogue.sh notes <host> <example>
#     DOCUMENT:placerule for the first eight products of data without the template's
#     "Description" field, the first and fifth products' pictures missing: each call's notes
#     come as one warning on standard error, the template field the data lacks told once for
#     the run though every card leaves it empty, and each missing picture once.
#   RunFirstCatalogue.sh rules <host> <example>
#     The template's rule placed as frames by a script, then its stored snippet damaged: the
#     rules panel's Update Rules on it tells which rule could not be placed.
#   RunFirstCatalogue.sh bad <host> <example>
#     A data file with a comma unquoted in a value, and a missing template: each named with its
#     file, its line and what is wrong, and the data file as it was.
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-first-catalogue-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
mode=$1 host=$2 example=$3

fail() {
    echo "FAILED: $*"
    exit 1
}

# The example's files only, as a user copies it.
fresh_copy() {
    rm -rf "$folder/catalogue" "$folder/workspace" "$folder/sandbox"
    mkdir "$folder/catalogue" || exit 1
    for file in catalogue.lua place.txt pages.lua update.txt new-prices.lua make-template.lua "Product Card.tzdoc" \
        products.csv pictures; do
        cp -R "$example/$file" "$folder/catalogue/" || fail "the example has no $file"
    done
    cd "$folder/catalogue" || exit 1
}

# openpyxl is the system's Python module.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
data=products.csv

# What the commands warned of on standard error (err.txt) and in the panel job's warning
# alerts (placed.txt), one message a line, into told.txt.
collect_told() {
    python3 - err.txt placed.txt >told.txt <<'PY'
import re, sys
err, placed = sys.argv[1:3]
told = [re.sub(r' \[answered [^]]*\]$', '', line[len('Warning: '):]) for line in open(err, encoding='utf-8').read().splitlines()
        if line.startswith('Warning: ')]
for line in open(placed, encoding='utf-8').read().splitlines():
    alert = re.fullmatch(r'  alert warning icon warning "(.*)" buttons .*', line)
    if alert:
        told += alert.group(1).replace('\\"', '"').split('\\n')
print('\n'.join(told))
PY
}

# products.csv written again after the Python statements $1 changed its rows (`rows`, each a
# dict by column).
edit_products() {
    python3 - "$1" <<'PY' || fail "products.csv was not changed"
import csv, sys
rows = list(csv.DictReader(open('products.csv', encoding='utf-8', newline='')))
exec(sys.argv[1].strip())
with open('products.csv', 'w', encoding='utf-8', newline='') as out:
    writer = csv.DictWriter(out, fieldnames=list(rows[0].keys()), lineterminator='\n')
    writer.writeheader()
    writer.writerows(rows)
PY
}

# The start of a script placing the template's rule: a new A4 document holding the
# template's rules, as `document`.
template_document_lua() {
    cat <<'LUA'
local app = getdom()
local template = app:open("Product Card.tzdoc")
local rules = template:getProperty("TBtp")
template:close()
local document = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
document:setProperty("TBtp", rules)
LUA
}

# The README's commands: the catalogue made, its products placed through the rule set and
# flowed over its pages, the Picture field's settings $1 added to the README's. What pages.lua
# printed in out.txt, what the commands told on standard error in err.txt, the panel job's
# record in placed.txt (--trace), the status in $status.
run_catalogue() {
    "$host" --sandbox "$folder/sandbox" script "$folder/workspace" catalogue.lua --data "Products=$data" --key SKU \
        --field 'Price: type=numeric category=currency mask="$###,###.##"' \
        --field "Picture: locationtype=folder imagepath=\"$PWD/pictures\" imagescale=proportionally${1:+ $1}" >made.txt 2>err.txt &&
        "$host" --sandbox "$folder/sandbox" --trace --user place.txt panel "$folder/workspace" --data "Products=$data" \
            --document Catalogue.tzdoc --save Catalogue.tzdoc >placed.txt 2>>err.txt &&
        "$host" --sandbox "$folder/sandbox" script "$folder/workspace" pages.lua --document Catalogue.tzdoc >out.txt 2>>err.txt
    status=$?
    [ $status -eq 0 ] || cat placed.txt 2>/dev/null | tail -20
}

# The README's update after the data changed: what pages.lua printed in $1, what the panel job
# printed in updated.txt (the program's options $2, such as --trace, before its own); with $later
# set, the update runs at that time of the host's clock.
update_catalogue() {
    "$host" --sandbox "$folder/sandbox" ${later:+--now "$later"} ${2:-} --user update.txt panel "$folder/workspace" --data "Products=$data" \
        --document Catalogue.tzdoc --save Catalogue.tzdoc >updated.txt 2>&1 ||
        { tail -30 updated.txt; fail "the update of the document failed"; }
    "$host" --sandbox "$folder/sandbox" script "$folder/workspace" pages.lua --document Catalogue.tzdoc >"$1" 2>pages-err.txt ||
        { cat "$1" pages-err.txt; fail "pages.lua failed after the update"; }
}

case $mode in
template | made | workbook)
    fresh_copy
    if [ "$mode" = workbook ]; then
        # The products as a shop keeps them in a workbook: prices as numbers, and a second sheet.
        "$python" - <<'PY' || fail "no workbook made"
import csv, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Products'
for n, row in enumerate(csv.reader(open('products.csv', encoding='utf-8', newline=''))):
    sheet.append(row if n == 0 else row[:3] + [float(row[3])] + row[4:])
book.create_sheet('Notes').append(['Prices without tax'])
book.save('products.xlsx')
PY
        cp products.csv original.csv
        rm products.csv
        data=products.xlsx
    fi
    if [ "$mode" = made ]; then
        rm "Product Card.tzdoc"
        "$host" --sandbox "$folder/sandbox" script "$folder/workspace" make-template.lua >made.txt 2>&1 ||
            { cat made.txt; fail "make-template.lua failed"; }
        grep -qF 'Product Card.tzdoc: the rule "Product Card" of 4 frames' made.txt || { cat made.txt; fail "no template"; }
        # The name in its paragraph style (Noto Serif bold, 14 points), the price in bold at 12
        # points, the description in 9.
        "$host" dump "Product Card.tzdoc" >card.txt 2>&1 || { cat card.txt; fail "the template does not open"; }
        grep -q '^paragraph-style uid [0-9]* "Card Name" based-on "\[No paragraph style\]": 0x1B03 14 pt; 0xF08001 font style Bold; 0xF08152 font family UID [0-9]* "Noto Serif"$' card.txt &&
            [ "$(grep -c '^  paragraphs 0 3: 0xF08052 paragraph style Card Name$' card.txt)" = 1 ] &&
            [ "$(grep -c '^  run 0 1: 0x1B03 12 pt; 0x5351D .*; 0xF08001 font style Bold$' card.txt)" = 1 ] &&
            [ "$(grep -c '^  run 0 1: 0x1B03 9 pt; 0x5351D ' card.txt)" = 1 ] || { cat card.txt; fail "the template's text is not styled"; }
    fi
    [ -e original.csv ] || cp products.csv original.csv
    run_catalogue
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue's commands ended with $status"; }
    cp Catalogue.pdf first.pdf
    [ "$mode" != workbook ] || before=$(cksum <products.xlsx)
    "$host" --sandbox "$folder/sandbox" script "$folder/workspace" new-prices.lua >prices.txt 2>&1 ||
        { cat prices.txt; fail "new-prices.lua failed"; }
    if [ "$mode" = workbook ]; then
        [ "$(cksum <products.xlsx)" = "$before" ] || fail "new-prices.lua wrote over the user's workbook"
        # The user takes the new prices into the workbook, as a spreadsheet program would.
        "$python" - <<'PY' || fail "the new prices were not taken into the workbook"
import openpyxl
rows = list(openpyxl.load_workbook('products-new-prices.xlsx').worksheets[0].iter_rows(values_only=True))
prices = [row[rows[0].index('Price')] for row in rows[1:]]
if not all(isinstance(price, (int, float)) and not isinstance(price, bool) for price in prices):
    raise SystemExit('FAILED: products-new-prices.xlsx holds prices that are not numbers: %s' % prices)
book = openpyxl.load_workbook('products.xlsx')
if book.sheetnames != ['Products', 'Notes']:
    raise SystemExit('FAILED: the workbook has the sheets %s' % book.sheetnames)
sheet = book['Products']
column = [cell.value for cell in sheet[1]].index('Price') + 1
for n, price in enumerate(prices, start=2):
    sheet.cell(row=n, column=column).value = price
book.save('products.xlsx')
PY
    fi
    update_catalogue again.txt
    "$host" dump Catalogue.tzdoc --pdf reopened.pdf >dump.txt 2>&1 || { cat dump.txt; fail "Catalogue.tzdoc does not open"; }
    # The names in the template's paragraph style, which came with its rule.
    grep -q '^paragraph-style uid [0-9]* "Card Name" ' dump.txt && pdffonts Catalogue.pdf | grep -q '+NotoSerif-Bold ' ||
        { pdffonts Catalogue.pdf; fail "the catalogue's names are not in the template's paragraph style"; }
    "$python" - original.csv out.txt "$data" dump.txt prices.txt again.txt <<'PY' || exit 1
import csv, re, subprocess, sys
from decimal import Decimal, ROUND_HALF_UP

original, output, current, dump, prices, again = sys.argv[1:7]
def fail(message):
    print('FAILED: ' + message)
    sys.exit(1)
def read(path):
    if path.endswith('.xlsx'):
        import openpyxl
        rows = list(openpyxl.load_workbook(path).worksheets[0].iter_rows(values_only=True))
        prices = [row[rows[0].index('Price')] for row in rows[1:]]
        if not all(isinstance(price, (int, float)) and not isinstance(price, bool) for price in prices):
            fail('the workbook written back holds prices that are not numbers: %s' % prices)
        # As the CSV has them, for the comparison.
        return [dict(zip(rows[0], [value if isinstance(value, str) else '%.2f' % value for value in row]))
                for row in rows[1:]]
    with open(path, encoding='utf-8', newline='') as data:
        return list(csv.DictReader(data))
def page_text(pdf, page):
    out = subprocess.run(['pdftotext', '-f', str(page), '-l', str(page), pdf, '-'],
                         capture_output=True, text=True, check=True).stdout
    return ' '.join(out.split())
def page_count(pdf):
    info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
    return int(re.search(r'^Pages:\s+(\d+)$', info, re.M).group(1))
def images(pdf):
    listed = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, check=True).stdout
    return [tuple(int(v) for v in (line.split()[0], line.split()[3], line.split()[4]))
            for line in listed.splitlines()[2:]]
def shown(price):
    return '$' + price

products = read(original)
lines = open(output, encoding='utf-8').read().splitlines()
header = re.fullmatch(r'(\d+) products on (\d+) pages: Catalogue.tzdoc, Catalogue.pdf', lines[0])
if not header:
    fail('the first line is "%s"' % lines[0])
count, pages = int(header.group(1)), int(header.group(2))
if count != len(products):
    fail('%d products laid out of %d' % (count, len(products)))
placed = dict(re.fullmatch(r'(\S+)\t(\d+)', line).groups() for line in lines[1:]
              if re.fullmatch(r'(\S+)\t(\d+)', line))
if len(placed) != count:
    fail('the document places %d products of %d' % (len(placed), count))
# Eight cards to a page in reading order, the last page holding what is left.
if pages != (count + 7) // 8:
    fail('%d pages for %d cards' % (pages, count))
for n, product in enumerate(products):
    if placed.get(product['SKU']) != str(n // 8 + 1):
        fail('%s is on page %s, not %d' % (product['SKU'], placed.get(product['SKU']), n // 8 + 1))
changed = open(prices, encoding='utf-8').read().splitlines()
told = '13 prices changed in ' + current
if current.endswith('.xlsx'):
    told = '13 prices changed in products-new-prices.xlsx (products.xlsx left as it was: take the new prices into it)'
if changed[-1] != told:
    fail('new-prices.lua ends with "%s"' % changed[-1])
if open(again, encoding='utf-8').read().splitlines()[1:] != lines[1:]:
    fail('the update moved cards: %s' % open(again, encoding='utf-8').read())

def check(pdf, prices, old):
    if page_count(pdf) != pages:
        fail('%s has %d pages, not %d' % (pdf, page_count(pdf), pages))
    texts = {page: page_text(pdf, page) for page in range(1, pages + 1)}
    for page, text in texts.items():
        if 'Page %d of %d' % (page, pages) not in text:
            fail('%s: page %d has no page number: %s' % (pdf, page, text))
    whole = ' '.join(texts.values())
    for n, product in enumerate(products, start=1):
        page = int(placed[product['SKU']])
        text = texts[page]
        name = ' '.join(product['Name'].split())
        if name not in text:
            fail('%s: page %d lacks the name "%s": %s' % (pdf, page, name, text))
        if shown(prices[product['SKU']]) not in text:
            fail('%s: page %d lacks the price %s of %s' % (pdf, page, shown(prices[product['SKU']]), product['SKU']))
        if product['SKU'] in old and shown(old[product['SKU']]) in whole:
            fail('%s still shows the old price %s of %s' % (pdf, shown(old[product['SKU']]), product['SKU']))
    # One picture per product, on its page: product n's is (40 + n) x (30 + n) pixels.
    found = images(pdf)
    expected = sorted((int(placed[p['SKU']]), 40 + n, 30 + n) for n, p in enumerate(products, start=1))
    if sorted(found) != expected:
        fail('%s: the pictures (page, width, height) are %s, not %s' % (pdf, sorted(found), expected))

before = {p['SKU']: p['Price'] for p in products}
check('first.pdf', before, {})
raised = {p['SKU']: str((Decimal(p['Price']) * Decimal('1.1')).quantize(Decimal('0.01'), ROUND_HALF_UP))
          for p in products if p['Category'] == 'Kitchen'}
after = dict(before, **raised)
check('Catalogue.pdf', after, {sku: before[sku] for sku in raised})

now = read(current)
if [dict(p, Price=after[p['SKU']]) for p in products] != now:
    fail('%s does not hold the new prices with everything else as it was' % current)
if not re.search(r'^PDF written: .*reopened.pdf, %d page\(s\)$' % pages, open(dump, encoding='utf-8').read(), re.M):
    fail('the saved catalogue does not reopen with its %d pages' % pages)
if 'FEFF>$%s<FEFF' % after[products[11]['SKU']] not in open(dump, encoding='utf-8').read():
    fail('the saved catalogue does not hold the new prices')
print('%d products on %d pages, %d prices changed' % (count, pages, len(raised)))
PY
    if [ "$mode" = workbook ]; then
        # The sheet named is the one read; one the workbook lacks is named with those it has.
        "$python" -c "
import openpyxl
book = openpyxl.Workbook()
book.active.title = 'Notes'
book.active.append(['Note'])
sheet = book.create_sheet('Stock')
for row in (['SKU', 'Count'], ['A-1', 4], ['A-2', 7]): sheet.append(row)
book.save('stock.xlsx')" || fail "no stock workbook made"
        echo 'print(DATASOURCE.get("Stock"):getrecordset():size() .. " stock records")' >stock.lua
        "$host" script "$folder/stock" stock.lua --data 'Stock=stock.xlsx#Stock' >stock.txt 2>&1 || { cat stock.txt; fail "the sheet Stock was not read"; }
        grep -qx '2 stock records' stock.txt || { cat stock.txt; fail "the sheet Stock gave other records"; }
        "$host" script "$folder/stock2" stock.lua --data 'Stock=stock.xlsx#Stocks' >stock.txt 2>&1 && fail "a missing sheet was read"
        grep -qF 'has no sheet "Stocks": its sheets are "Notes", "Stock".' stock.txt || { cat stock.txt; fail "the missing sheet is not named"; }
    fi
    echo "first catalogue: $mode passed"
    ;;
update)
    # The saved catalogue after a price changed, two products were deleted and three added in
    # products.csv: the update through the data source panel and the rule set, then pages.lua.
    fresh_copy
    run_catalogue
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue's commands ended with $status"; }
    change() {
        python3 - products.csv "$@" <<'PY' || exit 1
import csv, sys
path, step = sys.argv[1:3]
with open(path, encoding='utf-8', newline='') as data:
    rows = list(csv.DictReader(data))
names = list(rows[0].keys())
def product(n, name, price):
    return dict(SKU='FC-%03d' % n, Name=name, Category='Kitchen', Price=price, Description='New in',
                Picture='FC-001.png')
if step == 'first':
    rows[0]['Price'] = '99.99'
    rows = [row for row in rows if row['SKU'] not in ('FC-004', 'FC-010')]
    rows += [product(46, 'Cork Coaster Set', '6.40'), product(47, 'Linen Napkins', '12.80'),
             product(48, 'Brass Candle Holder', '19.20')]
elif step == 'more':
    rows += [product(49, 'Felt Pot Stand', '7.70'), product(50, 'Oak Spoon', '4.10'), product(51, 'Tea Towel', '5.50')]
else:
    rows = rows[:30]
with open(path, 'w', encoding='utf-8', newline='') as data:
    out = csv.DictWriter(data, fieldnames=names, lineterminator='\n')
    out.writeheader()
    out.writerows(rows)
PY
    }
    # What the catalogue shows: every current product's name and price, in the data's order,
    # on the page pages.lua names, none of the deleted ones, the pages numbered.
    verify() {
        python3 - products.csv Catalogue.pdf "$1" "$2" <<'PY' || exit 1
import csv, re, subprocess, sys
current, pdf, output, pages = sys.argv[1:5]
pages = int(pages)
def fail(message):
    print('FAILED: ' + message)
    sys.exit(1)
with open(current, encoding='utf-8', newline='') as data:
    products = list(csv.DictReader(data))
lines = open(output, encoding='utf-8').read().splitlines()
if lines[0] != '%d products on %d pages: Catalogue.tzdoc, Catalogue.pdf' % (len(products), pages):
    fail('pages.lua says "%s" for %d products' % (lines[0], len(products)))
placed = dict(line.split('\t') for line in lines[1:])
# Eight cards to a page in the data's order: no gap where the deleted ones stood.
for n, product in enumerate(products):
    if placed.get(product['SKU']) != str(n // 8 + 1):
        fail('%s is on page %s, not %d' % (product['SKU'], placed.get(product['SKU']), n // 8 + 1))
def page_text(page):
    out = subprocess.run(['pdftotext', '-f', str(page), '-l', str(page), pdf, '-'], capture_output=True, text=True,
                         check=True).stdout
    return ' '.join(out.split())
texts = [page_text(page) for page in range(1, pages + 1)]
whole = ' '.join(texts)
for n, product in enumerate(products):
    text = texts[n // 8]
    for shown in (' '.join(product['Name'].split()), '$' + product['Price']):
        if shown not in text:
            fail('page %d of %s lacks %s of %s: %s' % (n // 8 + 1, pdf, shown, product['SKU'], text))
for gone in ('Paper Lantern', 'Rattan Basket', '$8.35'):
    if gone in whole:
        fail('%s still shows %s' % (pdf, gone))
if len(products) > 43 and not whole.index('Cork Coaster Set') < whole.index('Linen Napkins') < whole.index('Brass Candle Holder'):
    fail('the new products are not in the data\'s order: %s' % texts[-1])
for page in range(1, pages + 1):
    if 'Page %d of %d' % (page, pages) not in texts[page - 1]:
        fail('page %d of %s is not numbered of %d' % (page, pdf, pages))
info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
if int(re.search(r'^Pages:\s+(\d+)$', info, re.M).group(1)) != pages:
    fail('%s has not %d pages' % (pdf, pages))
PY
    }
    change first
    # A day later, as a user updates: a record changed since its card was placed reads as
    # changed whatever second the card was placed in.
    later=$(date -u -d '+1 day' +%Y-%m-%dT%H:%M:%SZ)
    update_catalogue again.txt
    later=
    # What the README's step prints by default: each line of update.txt with the alerts it
    # brought, the counts and the summary among them, and the document saved; none of the
    # harness's trace.
    python3 - updated.txt <<'PY' || exit 1
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
def fail(message):
    print('FAILED: %s:\n%s' % (message, text))
    sys.exit(1)
steps = re.search(r'\nThe user\'s steps:\n'
                  r'  line 4: panel "Products": flyout\n'
                  r'  line 5: menu "Synchronize Data Source"\n'
                  r'    Information: Synchronization complete[.] 3 new records; 1 updated record; 2 deleted records '
                  r'\[answered "OK", the default\]\n'
                  r'  line 6: menu "Main:Tabrova Zodi:Update Document from All Data Sources"\n'
                  r'    Information: ([^\n]*) \[not shown: the host\'s alerts were off\]\n', text)
if not steps:
    fail('the steps are not told with their alerts')
# The rule set applied again took the cards of the deleted products out, and their fields
# with them: the summary says the cards went, and names no field as still placed.
if 'The cards of FC-004, FC-010 (Products) were taken out by the rule set applied again: their records are gone.' not in steps.group(1):
    fail('the cards taken out are not told')
# The card whose record changed was placed again from its rule, which replaced whatever the
# user had changed in it: the summary names it, and it alone.
again = re.findall(r'The cards of [^:]* were placed again from their rules: changes made to them in the document were replaced[.]', text)
if again != ['The cards of FC-001 (Products) were placed again from their rules: changes made to them in the document were replaced.']:
    fail('the cards placed again are not named: %s' % again)
if 'These placed fields show records' in text or 'need removing' in text:
    fail('fields that went with their cards are named as still placed')
if not re.search(r'saved as .*/Catalogue[.]tzdoc$', text, re.M):
    fail('the catalogue was not saved in place')
for trace in ('The registered panels', 'After line', 'rebuild ', 'progress #', '0x53500k', 'The user\'s record',
              'Scripted answers not taken', 'columns: '):
    if trace in text:
        fail('the default output holds the trace\'s "%s"' % trace)
if len(text.splitlines()) > 12:
    fail('%d lines for three steps' % len(text.splitlines()))
PY
    verify again.txt 6
    # Three more products: they take a page added at the end. The trace asked for is the
    # user's whole record, its menus rebuilt and progress among it.
    change more
    update_catalogue more.txt --trace
    grep -q '^  menu choose "Update Document from All Data Sources" action 0x8ccf3$' updated.txt &&
        grep -q '^  progress #[0-9]* open ' updated.txt && grep -q '^The registered panels:$' updated.txt ||
        { cat updated.txt; fail "--trace does not print the user's record"; }
    verify more.txt 7
    # Thirty products left: the pages they leave empty at the end are taken out.
    change fewer
    update_catalogue fewer.txt
    verify fewer.txt 4
    echo "first catalogue: update passed"
    ;;
pictures)
    fresh_copy
    rm pictures/FC-005.png
    echo 'not a picture' >pictures/FC-007.jpg
    sed 's/,FC-007[.]png$/,FC-007.jpg/' products.csv >changed.csv && mv changed.csv products.csv
    grep -q ',FC-007[.]jpg$' products.csv || fail "FC-007 does not name FC-007.jpg"
    run_catalogue
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue's commands ended with $status"; }
    missing="The picture \"FC-005.png\" of \"Picture\" of FC-005 (Products) was not found (looked for $PWD/pictures/FC-005.png, $folder/workspace/Products/Images/FC-005.png); its frame was left empty."
    garbled="The file $PWD/pictures/FC-007.jpg of \"Picture\" of FC-007 (Products) is not a picture that can be placed; its frame was left empty."
    # The placing's alert names each once, and nothing of the run names either again, though
    # pages.lua flows the cards over the pages it adds.
    collect_told
    [ "$(grep -e '^The picture ' -e '^The file ' told.txt | sort)" = "$(printf '%s\n' "$missing" "$garbled" | sort)" ] ||
        fail "the pictures told are: $(cat told.txt)"
    # The other 43 pictures placed, none in the frames of the fifth and seventh card.
    "$host" dump Catalogue.tzdoc >dump.txt 2>&1 || { cat dump.txt; fail "Catalogue.tzdoc does not open"; }
    python3 - dump.txt Catalogue.pdf <<'PY' || exit 1
import re, subprocess, sys
dump, pdf = sys.argv[1:3]
def fail(message):
    print('FAILED: ' + message)
    sys.exit(1)
# Each card is an inline of the rule set's story, in the data's order: a group whose first
# spline is the picture frame.
cards = re.findall(r'^  inline uid \d+ story uid \d+ index (\d+) .*\n    group uid \d+ .*\n      spline uid \d+ .*\n'
                   r'(        image uid)?', open(dump).read(), re.M)
pictured = [n for n, (_, image) in enumerate(sorted(cards, key=lambda card: int(card[0])), start=1) if image]
if len(cards) != 45 or pictured != [n for n in range(1, 46) if n not in (5, 7)]:
    fail('the cards with a picture are %s of %d' % (pictured, len(cards)))
listed = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True, check=True).stdout
if len(listed.splitlines()[2:]) != 43:
    fail('%s holds %d pictures, not 43' % (pdf, len(listed.splitlines()[2:])))
PY
    # The panel's update counts into its summary, which names both.
    printf 'menu "Main:Tabrova Zodi:Update Document from All Data Sources"\n' >update-menu.txt
    "$host" --sandbox "$folder/sandbox" --trace --user update-menu.txt panel "$folder/workspace" --data Products=products.csv \
        --document Catalogue.tzdoc --print document >updated.txt 2>&1 || { cat updated.txt; fail "the panel's update failed"; }
    grep 'alert information ' updated.txt | grep -F 'The picture \"FC-005.png\" of \"Picture\" of FC-005 (Products) was not found' |
        grep -qF 'The file '"$PWD"'/pictures/FC-007.jpg of \"Picture\" of FC-007 (Products) is not a picture that can be placed' ||
        { cat updated.txt; fail "the update's summary does not name the pictures"; }
    # A substitute picture stands in for both, and the warnings say so.
    cp pictures/FC-001.png pictures/none.png
    rm -rf "$folder/workspace" "$folder/sandbox" Catalogue.tzdoc Catalogue.pdf
    run_catalogue "imagesubstitute=\"$PWD/pictures/none.png\""
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue with a substitute ended with $status"; }
    grep '^  alert warning ' placed.txt |
        grep -F "of \\\"Picture\\\" of FC-005 (Products) was not found (looked for $PWD/pictures/FC-005.png, $folder/workspace/Products/Images/FC-005.png); the substitute picture $PWD/pictures/none.png is shown instead." |
        grep -qF "The file $PWD/pictures/FC-007.jpg of \\\"Picture\\\" of FC-007 (Products) is not a picture that can be placed; the substitute picture $PWD/pictures/none.png is shown instead." ||
        { cat placed.txt; fail "the substitute is not named"; }
    listed=$(pdfimages -list Catalogue.pdf | tail -n +3 | wc -l)
    [ "$listed" = 45 ] || fail "Catalogue.pdf holds $listed pictures with the substitute, not 45"
    echo "first catalogue: pictures passed"
    ;;
damaged)
    # Three products name no picture, one names a JPEG cut short (a download broken off).
    fresh_copy
    head -c 1500 "$example/../placing/vase.jpg" >pictures/FC-009.jpg
    edit_products '
for row in rows:
    if row["SKU"] in ("FC-010", "FC-011", "FC-012"):
        row["Picture"] = ""
    if row["SKU"] == "FC-009":
        row["Picture"] = "FC-009.jpg"'
    run_catalogue
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue's commands ended with $status"; }
    none='3 products of Products name no picture in "Picture"; their frames were left empty.'
    damaged="The picture file $PWD/pictures/FC-009.jpg of \"Picture\" of FC-009 (Products) is damaged and could not be placed; its frame was left empty."
    # What the placing told: the damaged file, and the products naming no picture once as a
    # count, none of them as a file not found.
    collect_told
    [ "$(grep -cxF "$none" told.txt)" = 1 ] && [ "$(grep -cxF "$damaged" told.txt)" = 1 ] &&
        ! grep -qF 'The picture ""' told.txt || fail "the pictures told are: $(cat told.txt)"
    # After FC-003's picture went and its price changed, the update places its card again:
    # its picture is told once, as the frame now is.
    rm pictures/FC-003.png
    sed 's/^\(FC-003,[^,]*,[^,]*,\)[0-9.]*/\177.77/' products.csv >changed.csv && mv changed.csv products.csv
    later=$(date -u -d '+1 day' +%Y-%m-%dT%H:%M:%SZ)
    update_catalogue again.txt --trace
    summary=$(grep 'alert information .*updated in the document' updated.txt)
    [ "$(printf '%s' "$summary" | grep -o 'FC-003 (Products) was not found[^\\]*')" = "FC-003 (Products) was not found (looked for $PWD/pictures/FC-003.png, $folder/workspace/Products/Images/FC-003.png); its frame was left empty." ] ||
        { cat updated.txt; fail "the update does not tell FC-003's picture once as its frame is"; }
    printf '%s' "$summary" | grep -qF '3 products of Products name no picture in \"Picture\"; their frames were left empty.' ||
        { printf '%s\n' "$summary"; fail "the update does not count the products naming no picture"; }
    printf '%s' "$summary" | grep -qF 'The picture \"\"' && { printf '%s\n' "$summary"; fail "an empty picture cell is told as a file"; }
    echo "first catalogue: damaged passed"
    ;;
overset)
    # FC-002's description is longer than its card's frame holds; placed, the cards fill page
    # 1's frame and the rest wait for pages.lua to flow them.
    fresh_copy
    edit_products 'rows[1]["Description"] = " ".join(["A description far longer than its frame on the card."] * 20)'
    run_catalogue
    [ $status -eq 0 ] || { cat made.txt out.txt err.txt; fail "the catalogue's commands ended with $status"; }
    # The rule-set frame names the products whose cards it hides (the first ten, then how many
    # more), the card's frame the product whose card it is, by key and data source.
    hidden="$(seq -f 'FC-%03g' 9 18 | paste -sd, - | sed 's/,/, /g') and 27 more"
    grep -qx "Overset text in Catalogue.tzdoc: page 1, text frame \"cards\" (uid [0-9]*) hides 111 characters, with the cards of $hidden (Products)" placed.txt ||
        { grep Overset placed.txt; fail "the frame hiding cards does not name their products"; }
    for told in placed.txt err.txt; do
        grep -q '^Overset text in Catalogue.tzdoc: page 1, text frame "Description" (uid [0-9]*) hides [0-9]* characters: "[^"]*", in the card of FC-002 (Products)$' $told ||
            { grep Overset $told; fail "$told does not name the card whose frame hides text"; }
    done
    echo "first catalogue: overset passed"
    ;;
notes)
    fresh_copy
    rm pictures/FC-001.png pictures/FC-005.png
    "$python" - <<'PY' || fail "no data made"
import csv
rows = list(csv.DictReader(open('products.csv', encoding='utf-8', newline='')))[:8]
with open('cards.csv', 'w', encoding='utf-8', newline='') as out:
    writer = csv.DictWriter(out, fieldnames=['SKU', 'Name', 'Price', 'Picture'], extrasaction='ignore',
                            lineterminator='\n')
    writer.writeheader()
    writer.writerows(rows)
PY
    {
        template_document_lua
        cat <<'LUA'
local cards = DOCUMENT.getactive()
local all = SELECTION.new(DATASOURCE.get("Cards"):getrecordset())
for n = 1, all:size() do
  cards:placerule(1, "Product Card", 36 + (n - 1) % 2 * 260, 36 + (n - 1) // 2 * 180, all:get(n))
end
document:save("Cards.tzdoc")
print(all:size() .. " cards placed")
LUA
    } >cards.lua
    "$host" --sandbox "$folder/sandbox" script "$folder/workspace" cards.lua --data Cards=cards.csv --key SKU \
        --field "Picture: locationtype=folder imagepath=\"$PWD/pictures\"" >out.txt 2>err.txt ||
        { cat out.txt err.txt; fail "cards.lua failed"; }
    grep -qx '8 cards placed' out.txt || { cat out.txt; fail "not every card placed"; }
    lacks='The data has no field "Description", so the template'"'"'s field of that name was left empty.'
    picture() {
        echo "The picture \"$1.png\" of \"Picture\" of $1 (Cards) was not found (looked for $PWD/pictures/$1.png, $folder/workspace/Cards/Images/$1.png); its frame was left empty."
    }
    answered='[answered "OK", the default]'
    grep '^Warning: ' err.txt >warnings.txt
    printf '%s\n' "Warning: $lacks $(picture FC-001) $answered" "Warning: $(picture FC-005) $answered" >expected.txt
    cmp -s warnings.txt expected.txt || { cat err.txt; fail "the placing's notes are not each told once, a warning for each call"; }
    # The cards are there, with the names the data has and the two frames empty.
    "$host" dump Cards.tzdoc >dump.txt 2>&1 || { cat dump.txt; fail "Cards.tzdoc does not open"; }
    [ "$(grep -c '^    group uid' dump.txt)" = 8 ] || { cat dump.txt; fail "not eight cards saved"; }
    echo "first catalogue: notes passed"
    ;;
rules)
    # "Product Card" placed as frames for one product, then its stored snippet damaged in the
    # document's rules: the rules panel's Update Rules on it tells which rule could not be
    # placed.
    fresh_copy
    {
        template_document_lua
        cat <<'LUA'
local all = SELECTION.new(DATASOURCE.get("Products"):getrecordset())
DOCUMENT.getactive():placerule(1, "Product Card", 36, 36, all:get(1))
local damaged, n = document:getProperty("TBtp"):gsub("<snippet><!%[CDATA%[.-%]%]></snippet>", "<snippet><![CDATA[AAAA]]></snippet>", 1)
document:setProperty("TBtp", damaged)
document:save("Broken.tzdoc")
print(n .. " snippet damaged")
LUA
    } >broken.lua
    "$host" --sandbox "$folder/sandbox" script "$folder/workspace" broken.lua --data Products=products.csv --key SKU >made.txt 2>&1 ||
        { cat made.txt; fail "broken.lua failed"; }
    grep -qx '1 snippet damaged' made.txt || { cat made.txt; fail "the rule was not damaged"; }
    printf 'click 0xe54c1 50 10\npanel 0x146f18: flyout\nmenu "Update Rules"\n' >lines.txt
    "$host" --sandbox "$folder/sandbox" --trace --user lines.txt panel "$folder/workspace" --data Products=products.csv \
        --document Broken.tzdoc --rules >updated.txt 2>&1
    grep -q 'menu choose "Update Rules"' updated.txt || { tail -20 updated.txt; fail "Update Rules was not chosen"; }
    grep -q '^  alert error icon error "These formatting rules could not be placed: Product Card\\n' updated.txt ||
        { grep ' alert ' updated.txt; fail "the rule that could not be placed is not told"; }
    echo "first catalogue: rules passed"
    ;;
bad)
    # A value with a comma left unquoted on line 5: the data source is not made, the file stays
    # as it was.
    fresh_copy
    awk 'NR == 5 { print "FC-004,Paper Lantern,Lighting,15.40,Rice paper, 45 cm,FC-004.png"; next } { print }' \
        products.csv >broken.csv && mv broken.csv products.csv
    before=$(cksum <products.csv)
    run_catalogue
    [ $status -eq 1 ] || { cat out.txt err.txt; fail "a broken data file ended with $status"; }
    grep -q 'products.csv, line 5, column [0-9]*: more fields than the header.s 6' err.txt || { cat err.txt; fail "no reason given"; }
    [ "$(cksum <products.csv)" = "$before" ] || fail "the data file changed"
    [ ! -e Catalogue.pdf ] || fail "a catalogue was made of broken data"

    # Without its template the script stops at its line, naming the file.
    fresh_copy
    rm "Product Card.tzdoc"
    before=$(cksum <products.csv)
    run_catalogue
    [ $status -eq 1 ] || { cat out.txt err.txt; fail "a missing template ended with $status"; }
    grep -q '^catalogue.lua, line [0-9]*: .*Product Card.tzdoc does not exist' err.txt || { cat err.txt; fail "no reason given"; }
    [ "$(cksum <products.csv)" = "$before" ] || fail "the data file changed"
    echo "first catalogue: bad passed"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
