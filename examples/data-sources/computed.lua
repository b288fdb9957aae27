-- The custom fields computed-fields.xml gives the catalogue, per product.
--   tabrova-host script workspace computed.lua --data Computed=../catalogue/products.csv --key SKU --fields computed-fields.xml
local names = {'Label', 'Total', 'EAN13', 'Code128', 'First', 'Heading', 'Super'}
local records = DATASOURCE.get('Computed'):getrecordset()
print('Custom fields computed over the catalogue:')
for i = 1, records:size() do
  local record = records:getrecord(i)
  local shown = {}
  for n, name in ipairs(names) do shown[n] = name .. ': ' .. record:field(name):content() end
  print('  ' .. record:key() .. ' | ' .. table.concat(shown, ' | '))
end
