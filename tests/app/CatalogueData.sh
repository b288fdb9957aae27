# The bundled catalogue as a data source of one's own, sourced by the scripts whose panel
# jobs open it (after $example is set to examples/catalogue): its products keyed by SKU, its
# prices as currency, its pictures from its images folder, as the user's --data gives them.
catalogue="Catalogue=$example/products.csv"
catalogue_fields="$example/../data-sources/catalogue-fields.xml"
catalogue_pictures="Picture: locationtype=folder imagepath=\"$example/images\" imagescale=proportionally imagealign=centre clipping=default"

# document_of SCRIPT SANDBOX WORKSPACE FILE: an example's script ($example/../SCRIPT) makes on
# that catalogue the document a panel job then opens, saved as WORKSPACE/FILE
# (panels/make-prices.lua: the price list; rules/make-rules-document.lua: it with rules).
document_of() {
    "$host" --sandbox "$2" script "$3" "$example/../$1" --data "$catalogue" --key SKU --fields "$catalogue_fields" \
        --field "$catalogue_pictures" --save "$3/$4" >"$2.made" 2>&1 ||
        { echo "FAILED: $1 made no document: $(tail -3 "$2.made")"; exit 1; }
}
