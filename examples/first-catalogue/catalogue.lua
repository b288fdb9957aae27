-- The first catalogue: every product of the data source "Products" laid out on A4 pages, two
-- cards across and four down, each card the formatting rule "Product Card" of
-- "Product Card.tzdoc" placed for its product, pages added through the pagination module as
-- they fill, and a page number at the foot of each page. The catalogue is saved as
-- "Catalogue.tzdoc" and exported as "Catalogue.pdf".
--
-- Then the prices of the Kitchen products go up by a tenth in products.csv (or the workbook
-- the products came from), the data source reads its file again, the links that show an old
-- price are updated, and the catalogue is saved and exported again as
-- "Catalogue (new prices).pdf". update.lua brings the saved catalogue up to date after any
-- change of products.csv.
--
--   tabrova-host script workspace catalogue.lua --data Products=products.csv --key SKU \
--     --field 'Price: type=numeric category=currency mask="$###,###.##"' \
--     --field "Picture: locationtype=folder imagepath=\"$PWD/pictures\" imagescale=proportionally"
local app = getdom()

-- The card rule comes with the template; the catalogue is a new document that takes it over.
local template = app:open("Product Card.tzdoc")
local rules = template:getProperty("TBtp")
template:close()
local pagewidth, pageheight = 595, 842
local document = app:documents():add({pageWidth = pagewidth, pageHeight = pageheight, pagesPerDocument = 1})
document:setProperty("TBtp", rules)
local catalogue = DOCUMENT.getactive()

local products = DATASOURCE.get("Products")
local all = SELECTION.new(products:getrecordset())

-- The grid: cards of 250 x 170 points within the margins, the bottom margin's strip kept for
-- the page number.
local margin, width, height, across, down = 36, 250, 170, 2, 4
local gapx = (pagewidth - 2 * margin - across * width) / (across - 1)
local gapy = 14
local perpage = across * down

for n = 1, all:size() do
  local slot = (n - 1) % perpage
  local page = (n - 1) // perpage + 1
  while catalogue:pagecount() < page do catalogue:insertpage() end
  local x = margin + (slot % across) * (width + gapx)
  local y = margin + (slot // across) * (height + gapy)
  catalogue:placerule(page, "Product Card", x, y, all:get(n))
end

local pages = catalogue:pagecount()
for page = 1, pages do
  document:pages(page):textFrames():add({
    geometricBounds = {pageheight - margin + 6, margin, pageheight - 12, pagewidth - margin},
    contents = "Page " .. page .. " of " .. pages,
    label = "page number",
  })
end

-- Where each product stands, as the document has it: its key and the page of its card.
local function placements()
  local placed, seen = {}, {}
  local rows = catalogue:getpagepositions(products, "Name", "text"):totable()
  for row = 2, #rows do
    local key, page = rows[row][1], rows[row][#rows[row]]
    if not seen[key] then
      seen[key] = true
      placed[#placed + 1] = key .. "\t" .. page
    end
  end
  table.sort(placed)
  return placed
end

document:save("Catalogue.tzdoc")
document:exportFile("Catalogue.pdf")
print(all:size() .. " products on " .. pages .. " pages: Catalogue.tzdoc, Catalogue.pdf")
for _, line in ipairs(placements()) do print(line) end

-- ---- New prices: the Kitchen products a tenth dearer, in the data source's own file.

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
-- The new file is written whole beside the old one before it takes its place: a workbook (the
-- products kept in one, --data Products=products.xlsx) as its first sheet, numbers as numbers.
if file:lower():match("%.xlsx$") then
  TABLE.new(rows):exportexcel(file)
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

-- The synchronisation checks the open catalogue against the new data: only the links it
-- finds out of date are updated. A link that read out of date before it is a frame the placing
-- flagged in error (a picture missing or no picture), already warned of: updating it again
-- would change nothing and only warn again.
local function linkname(link) return link:getkey() .. "\t" .. link:getfieldname() end
local flagged = {}
for _, link in ipairs(catalogue:getlinks()) do
  if link:isoutofdate() then flagged[linkname(link)] = true end
end
products:synchronizewithsource()
for _, link in ipairs(catalogue:getlinks()) do
  if link:isoutofdate() and not flagged[linkname(link)] then link:getframe():updatecontent() end
end
document:save()
document:exportFile("Catalogue (new prices).pdf")
print(changed .. " prices changed: Catalogue.tzdoc, Catalogue (new prices).pdf")
