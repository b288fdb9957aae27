#!/bin/sh
# examples/placing as the demo runs it, then the symbols of the PDF its barcodes.lua wrote, read
# back from the rendered page as a scanner would: every product's EAN-13 and the Data Matrix
# of its SKU, as the catalogue's data holds them.
#   RunPlacingBarcodes.sh <host> <examples>
set -u
folder=$(mktemp -d "${TMPDIR:-/tmp}/tz-barcodes-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

fail() {
    echo "RunPlacingBarcodes.sh: $*"
    exit 1
}

host=$1 examples=$2
"$host" --sandbox "$folder/sandbox" demo "$examples" placing >"$folder/out.txt" ||
    fail "the placing examples failed: $(tail -3 "$folder/out.txt")"
pdf="$folder/sandbox/Examples/placing/Barcodes.pdf"
pdftoppm -r 100 -png "$pdf" "$folder/page" || fail "pdftoppm cannot render $pdf"
python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], newline="")): print(row["EAN"]); print(row["SKU"])' \
    "$examples/catalogue/products.csv" >"$folder/codes.txt" || fail "the products cannot be read"
symbols=$(($(wc -l <"$folder/codes.txt") / 2))
# dmtxread searches a page for long: it stops once it found as many symbols as there are.
for page in "$folder"/page-*.png; do
    zbarimg --quiet --raw "$page" 2>/dev/null
    dmtxread -N "$symbols" -m 2000 "$page" 2>/dev/null
    echo
done >"$folder/read.txt"
while IFS= read -r code; do
    grep -qF "$code" "$folder/read.txt" || fail "the barcode \"$code\" does not read back; read: $(cat "$folder/read.txt")"
done <"$folder/codes.txt"
echo "Barcodes.pdf: every barcode read back: $(tr '\n' ' ' <"$folder/codes.txt")"
