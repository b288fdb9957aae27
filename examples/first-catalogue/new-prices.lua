-- New prices: the Kitchen products a tenth dearer, written into the data source's own file
-- (products.csv), or beside the workbook the products came from into a workbook of their own.
-- The catalogue shows them once it is brought up to date (update.txt, pages.lua).
--
--   tabrova-host script workspace new-prices.lua
local products = DATASOURCE.get("Products")

local function csvfield(text)
  if text:find('[",\r\n]') then return '"' .. text:gsub('"', '""') .. '"' end
  return text
end

local function newprice(price)
  local cents = math.floor(tonumber(price) * 100 + 0.5)
  local raised = (cents * 11 + 5) // 10
  return string.format("%d.%02d", raised // 100, raised % 100)
end

-- The data source's file, as the file system names it.
local file = products:env("datasourcespecifier")
local names = products:newtable():totable()[1]
local rows = {names}
local records = products:getrecordset()
local changed = 0
for n = 1, records:size() do
  local record = records:getrecord(n)
  local row = {}
  for i, name in ipairs(names) do
    local value = record:field(name):getrawcontent()
    if name == "Price" and record:field("Category"):getrawcontent() == "Kitchen" then
      value = newprice(value)
      changed = changed + 1
    end
    row[i] = value
  end
  rows[#rows + 1] = row
end
-- The new file is written whole beside the old one before it takes its place. A workbook (the
-- products kept in one, --data Products=products.xlsx) is left as it is: exportexcel writes a
-- whole workbook of one sheet, which would take the place of every sheet the user keeps there.
-- The new prices go into a workbook of their own beside it, numbers as numbers.
if file:lower():match("%.xlsx$") then
  local priced = file:gsub("%.[xX][lL][sS][xX]$", "-new-prices.xlsx")
  TABLE.new(rows):exportexcel(priced)
  print(changed .. " prices changed in " .. priced:match("[^/]*$") .. " (" .. file:match("[^/]*$") ..
        " left as it was: take the new prices into it)")
  return
else
  local lines = {}
  for n, row in ipairs(rows) do
    local fields = {}
    for i, value in ipairs(row) do fields[i] = csvfield(value) end
    lines[n] = table.concat(fields, ",")
  end
  local written = assert(io.open(file .. ".new", "wb"))
  assert(written:write(table.concat(lines, "\n") .. "\n"))
  assert(written:close())
  assert(os.rename(file .. ".new", file))
end
print(changed .. " prices changed in " .. file:match("[^/]*$"))
