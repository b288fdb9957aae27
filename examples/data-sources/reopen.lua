-- A later run opens "Catalogue" by its name alone, from the snapshot its first run saved: the
-- records come back formatted as they were, even with products.csv set aside meanwhile.
--   tabrova-host script workspace reopen.lua
assert(os.rename('products.csv', 'products.csv.aside'))
local opened, catalogue = pcall(DATASOURCE.get, 'Catalogue')
os.rename('products.csv.aside', 'products.csv')
if not opened then error(catalogue) end
local records = catalogue:getrecordset()
print(records:size() .. ' records from the snapshot, products.csv set aside:')
for i = 1, records:size() do
  local record = records:getrecord(i)
  local shown = {}
  for f = 1, record:size() do shown[f] = record:field(f):content() end
  print('  ' .. record:key() .. ': ' .. table.concat(shown, ' | '))
end
