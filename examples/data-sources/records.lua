-- The catalogue's records as the data source formats them: each product's key, then each
-- field's formatted content (the price as currency, the description cleansed).
--   tabrova-host script workspace records.lua --data Catalogue=products.csv --key SKU --fields catalogue-fields.xml
local catalogue = DATASOURCE.get('Catalogue')
local records = catalogue:getrecordset()
local header = catalogue:newtable()
local names = {}
for column = 1, header:colcount() do names[column] = header:cell(1, column):getcontent() end
print('Data source "Catalogue": ' .. records:size() .. ' records keyed by ' .. catalogue:getoption('KeyFields') ..
      ', fields ' .. table.concat(names, ' '))
for i = 1, records:size() do
  local record = records:getrecord(i)
  local shown = {}
  for f = 1, record:size() do shown[f] = record:field(f):content() end
  print('  ' .. record:key() .. ': ' .. table.concat(shown, ' | '))
end
