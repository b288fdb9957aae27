-- A later run opens the combined data source "CatalogueStock" from its snapshot alone, with
-- stock.csv set aside meanwhile; then one lamp is sold: the script writes the new stock into
-- stock.csv (run it on a copy) and synchronises the combined source, which reads its members
-- again.
--   tabrova-host script workspace stock.lua
local function show(title, combined)
  local rows = combined:getrecordset()
  print(title .. ': ' .. rows:size() .. ' rows')
  for i = 1, rows:size() do
    local row = rows:getrecord(i)
    print('  ' .. row:field('Catalogue.SKU'):content() .. '  ' .. row:field('Catalogue.Name'):content() ..
          '  stock ' .. row:field('Stock.Stock'):content())
  end
end

assert(os.rename('stock.csv', 'stock.csv.aside'))
local opened, combined = pcall(DATASOURCE.get, 'CatalogueStock')
os.rename('stock.csv.aside', 'stock.csv')
if not opened then error(combined) end
show('"CatalogueStock" from its snapshot, stock.csv set aside', combined)

local lines = {}
for line in io.lines('stock.csv') do lines[#lines + 1] = line end
lines[2] = lines[2]:gsub(',12$', ',11')
local file = assert(io.open('stock.csv', 'w'))
file:write(table.concat(lines, '\n'), '\n')
file:close()
combined:synchronizewithsource()
show('One lamp sold, synchronised', combined)
