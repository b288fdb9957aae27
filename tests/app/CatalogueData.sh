# The bundled catalogue as a data source of one's own, sourced by the scripts whose panel
# jobs open it (after $example is set to examples/catalogue): its products keyed by SKU, its
# prices as currency, its pictures from its images folder, as the user's --data gives them.
catalogue="Catalogue=$example/products.csv"
catalogue_fields="$example/../data-sources/catalogue-fields.xml"
catalogue_pictures="Picture: locationtype=folder imagepath=\"$example/images\" imagescale=proportionally imagealign=centre clipping=default"
