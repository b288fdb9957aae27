-- The catalogue's price list as a workbook beside this script, read back from there, and a
-- line about it in a text file beside it too: the paths a script names are taken from its own
-- folder, wherever it is run from.
--   tabrova-host script workspace price-list.lua --data catalogue=../catalogue/products.csv
local products = DATASOURCE.get('catalogue'):newtable()
local rows = {{'SKU', 'Name', 'Price'}}
for row = 2, products:rowcount() do
  local cells = {}
  for n, field in ipairs(rows[1]) do
    cells[n] = products:cell(row, products:getcolindex(1, field)):getcontent()
  end
  rows[#rows + 1] = cells
end
-- A header row, then a row per product; the prices are number cells.
TABLE.new(rows):exportexcel('price-list.xlsx')

local read = TABLE.newexcel('price-list.xlsx')
for row = 1, read:rowcount() do
  print(read:cell(row, 1):getcontent(), read:cell(row, 2):getcontent(), read:cell(row, 3):getcontent())
end

local note = assert(io.open('price-list.txt', 'w'))
note:write((read:rowcount() - 1) .. ' products in price-list.xlsx\n')
note:close()
print('price-list.xlsx, price-list.txt')
