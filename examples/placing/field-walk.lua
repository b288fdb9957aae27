-- The placed fields of "Placed Fields.tzdoc" (place-fields.lua) walked after the prices changed
-- in the data (reprice.lua): the fields of Catalogue the document uses, and each placed field
-- that no longer shows its data, with both texts. The walk changes nothing in the document:
-- saved, closed and opened again, it keeps every field.
--   tabrova-host script workspace field-walk.lua --document "Placed Fields.tzdoc"
local function walk(document)
  local names, seen, differing, count = {}, {}, {}, 0
  for _, link in ipairs(document:getlinks()) do
    if link:getdatasourcename() == 'Catalogue' then
      count = count + 1
      local name = link:getfieldname()
      if not seen[name] then seen[name] = true; names[#names + 1] = name end
      local data = RECORD.get(link:getkey(), 'Catalogue'):field(name):content()
      -- The description's HTML is styled text in the document: its text is not its markup.
      if name ~= 'Description' and link:getcontent() ~= data then
        differing[#differing + 1] = string.format('  %s of %s: document %s, data %s', name, link:getkey(),
                                                  link:getcontent(), data)
      end
    end
  end
  table.sort(names)
  table.sort(differing)
  return names, differing, count
end

local app = getdom()
print(app:documents():count() .. ' document open, in front ' .. app:documents():item(1):name())
local document = DOCUMENT.getactive()
local names, differing, count = walk(document)
print('Fields of Catalogue in ' .. document:getdocname() .. ': ' .. table.concat(names, ' '))
print(count .. ' placed fields of Catalogue. No longer showing their data:')
for _, line in ipairs(differing) do print(line) end
if #differing == 0 then print('  (none)') end

local front = app:documents():item(1)
local file = front:fullName()
front:save()
front:close()
app:open(file)
local _, _, again = walk(DOCUMENT.getactive())
print('Saved, closed and opened again, the document keeps its ' .. again .. ' fields: ' ..
      (again == count and 'yes' or 'NO'))
