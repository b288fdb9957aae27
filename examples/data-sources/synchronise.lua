-- The catalogue follows its changed file: the lamp costs more, the last product is gone and a
-- tray joins. The script writes the change into products.csv (run it on a copy), synchronises
-- the data source and counts what the synchronisation found: records new, gone, and updated
-- (a field changed by the synchronisation).
--   tabrova-host script workspace synchronise.lua
local catalogue = DATASOURCE.get('Catalogue')
local before = {}
local records = catalogue:getrecordset()
for i = 1, records:size() do before[records:getrecord(i):key()] = true end

local lines = {}
for line in io.lines('products.csv') do lines[#lines + 1] = line end
lines[2] = lines[2]:gsub(',49%.90,', ',54.90,')
local removed = table.remove(lines):match('^[^,]*')
lines[#lines + 1] = 'TB-400,Walnut Tray,31.00,"Oiled walnut, 40 x 25 cm",Kitchen,4006381333962,'
local file = assert(io.open('products.csv', 'w'))
file:write(table.concat(lines, '\n'), '\n')
file:close()

catalogue:synchronizewithsource()
local new, updated, unchanged, deleted = 0, 0, 0, 0
local after = {}
records = catalogue:getrecordset()
for i = 1, records:size() do
  local record = records:getrecord(i)
  after[record:key()] = true
  local changed = false
  for f = 1, record:size() do changed = changed or record:field(f):getupdatestate() % 2 == 1 end
  if not before[record:key()] then new = new + 1
  elseif changed then updated = updated + 1
  else unchanged = unchanged + 1 end
end
for key in pairs(before) do if not after[key] then deleted = deleted + 1 end end
print(string.format('Synchronised (TB-100 repriced, %s removed, TB-400 added): %d new, %d updated, %d deleted, %d unchanged',
                    removed, new, updated, deleted, unchanged))
local lamp = RECORD.get('TB-100', 'Catalogue')
print("TB-100's price is now " .. lamp:field('Price'):content() ..
      (lamp:field('Price'):getupdatestate() % 2 == 1 and ' (changed by the synchronisation)' or ''))
for i = 1, records:size() do
  local record = records:getrecord(i)
  local shown = {}
  for f = 1, record:size() do shown[f] = record:field(f):content() end
  print('  ' .. record:key() .. ': ' .. table.concat(shown, ' | '))
end
