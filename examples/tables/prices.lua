-- The catalogue's prices, highest first, with one product looked up by its SKU and the
-- list written as a report into the workspace's reports folder.
--   tabrova-host script workspace prices.lua --data catalogue=../catalogue/products.csv
local prices = DATASOURCE.get('catalogue'):newtable()
local sku = prices:getcolindex(1, 'SKU')
local name = prices:getcolindex(1, 'Name')
local price = prices:getcolindex(1, 'Price')

-- Row 1 names the fields; the products below it are sorted.
prices:sortrows({column = price, type = 'numeric', direction = 'desc'}, 2)
for row = 2, prices:rowcount() do
  print(prices:cell(row, name):getcontent(), prices:cell(row, price):getcontent())
end

print(prices:vlookup(sku, 'TB-200', name))

prices:exportxml('Prices')
print('Prices.xml')
