-- A price list: each product's SKU on a line of its own, its price placed after it as a
-- linked field of the data source "Catalogue" (the field's text between a start and an end
-- marker, filled from the data). The document is left open for the job to keep: --save names
-- the file.
--   tabrova-host script workspace make-prices.lua --data Catalogue=../catalogue/products.csv --key SKU \
--     --fields ../data-sources/catalogue-fields.xml --save Prices.tzdoc
local products = DATASOURCE.get("Catalogue"):getrecordset()
local marker = "\u{FEFF}"
local lines = {}
for i = 1, products:size() do lines[i] = products:getrecord(i):key() .. " " .. marker .. marker end
local list = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local frame = list:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576}, contents = table.concat(lines, "\r")})
local at = 0
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  at = at + #key + 2
  frame:characters(at):setProperty("TBtg", {"2", "Catalogue", key, "Price"})
  frame:characters(at + 1):setProperty("TBtg", {"3", "Catalogue", key, "Price"})
  at = at + 2
end
DOCUMENT.getactive():getlinks()[1]:getframe():updatecontent()
print("A price list of " .. products:size() .. " products, each price placed after its SKU")
