-- A price list as one types or pastes it, no field linked: each product's SKU and price on a
-- line, a tab between them, and one SKU the data does not have. Saved as
-- "Untagged Prices.tzdoc" for the Auto Pickup dialog to mark up.
--   tabrova-host script workspace untagged-prices.lua --data Catalogue=../catalogue/products.csv --key SKU
local products = DATASOURCE.get("Catalogue"):getrecordset()
local lines = {}
for i = 1, products:size() do
  local product = products:getrecord(i)
  lines[i] = product:key() .. "\t" .. product:field("Price"):content()
end
lines[#lines + 1] = "TB-999\t1.00"
local list = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
list:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576}, contents = table.concat(lines, "\r")})
list:save("Untagged Prices.tzdoc")
print("Untagged Prices.tzdoc: " .. #lines .. " lines of a SKU and a price, TB-999 not in the data")
