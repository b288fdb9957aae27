-- The outside data outside-fields.xml gives each product of specs.csv. The label script goes
-- into the data source's Scripts folder first, and the field that calls it is computed again.
--   tabrova-host script workspace outside.lua --data Specs=../catalogue/specs.csv --fields outside-fields.xml
local script = assert(io.open('../catalogue/Scripts/label.jsx', 'rb')):read('a')
local copy = assert(io.open('workspace/Specs/Scripts/label.jsx', 'wb'))
copy:write(script)
copy:close()
local specs = DATASOURCE.get('Specs')
specs:updatecustomfield('Script', true, false)

local names = {'Note', 'Script', 'Pages', 'Height', 'Decimal', 'Query'}
local records = specs:getrecordset()
print('Outside data of each product:')
for i = 1, records:size() do
  local record = records:getrecord(i)
  print('  ' .. record:key())
  for _, name in ipairs(names) do
    local content = record:field(name):content()
    -- A command that failed shows nothing; its message stays in the field's raw content.
    if content == '' then content = '(command failed) ' .. record:field(name):getrawcontent() end
    print('    ' .. name .. ': ' .. content)
  end
end
