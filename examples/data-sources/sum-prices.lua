-- A script that reads a data file itself: the products of ../catalogue/products.csv in a free
-- record set of its own, their prices summed through its RECORD and FIELD objects, and the
-- facts of the data source "Catalogue" the workspace holds.
--   tabrova-host script workspace sum-prices.lua
local rows = {}
for line in io.lines('../catalogue/products.csv') do
  local sku, name, price = line:match('^([^,]*),([^,]*),([^,]*)')
  if sku and sku ~= 'SKU' then rows[#rows + 1] = {sku, name, price} end
end
local products = RECORDSET.new({{name = 'SKU', key = 'true'}, {name = 'Name'}, {name = 'Price'}}, rows)
local sum = 0
for i = 1, products:size() do sum = sum + tonumber(products:getrecord(i):field('Price'):content()) end
local catalogue = DATASOURCE.get('Catalogue')
print(string.format('Summed by a script: %d records, price sum %.2f, data source %s of version %s', products:size(),
                    sum, catalogue:env('datasourcename'), catalogue:env('version')))
