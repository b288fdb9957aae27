-- Reads back the reports the panel wrote into the workspace's reports folder: the records
-- report of "Catalogue", each record's fields as the report holds them, and the command
-- reference, counted.
--   tabrova-host script workspace read-reports.lua
local folder = 'workspace/Tabrova Zodi Reports/'

local function text(name)
  local file = assert(io.open(folder .. name, 'r'), name .. ' was not written')
  local content = file:read('a')
  file:close()
  return content
end

local records = text('Catalogue.xml')
local count = 0
print('Records report Catalogue.xml:')
for entry in records:gmatch('<entry.-</entry>') do
  count = count + 1
  local fields = {}
  for key, value in entry:gmatch('<keyvalue key = "([^"]*)" value = "([^"]*)"') do
    if key == 'SKU' or key == 'Name' or key == 'Price' then fields[#fields + 1] = value end
  end
  print('  ' .. table.concat(fields, ' | '))
end
print(count .. ' records')

local commands = text('Commands.xml')
local names = {}
for name in commands:gmatch('<keyvalue key = "Command" value = "([^"]*)"') do names[#names + 1] = name end
print(string.format('Command reference Commands.xml: %d commands, from %s to %s', #names, names[1], names[#names]))
