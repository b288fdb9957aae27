-- A saved catalogue brought up to date with products.csv as it is now: the data source
-- "Products" reads its file again, which checks the open catalogue against the new data, and
-- the script then updates only the links that read out of date, takes out the cards of the
-- products that are gone, places the cards of the new ones after the last card (adding pages
-- as they fill), numbers the pages again and saves and exports the catalogue.
--
--   tabrova-host script workspace update.lua --document Catalogue.tzdoc
local app = getdom()
local catalogue = DOCUMENT.getactive()
local document = app:documents():item(1)
local products = DATASOURCE.get("Products")

-- The grid catalogue.lua lays the cards out in.
local pagewidth, pageheight = 595, 842
local margin, width, height, across, down = 36, 250, 170, 2, 4
local gapx = (pagewidth - 2 * margin - across * width) / (across - 1)
local gapy = 14
local perpage = across * down

local counts = products:synchronizewithsource()
print(string.format("The data source: %d changed, %d added, %d deleted", counts.changed, counts.added,
                    counts.deleted))

-- Each link once: the out-of-date ones are updated, those of a product that is gone go with
-- their card; the slots the cards fill are counted.
local updated, gone, removed, placed = 0, {}, 0, {}
for _, link in ipairs(catalogue:getlinks()) do
  local key = link:getkey()
  if not RECORD.get(key, "Products") then
    gone[key] = true
    local frame = link:getframe()
    if frame then
      frame:delete()
      removed = removed + 1
    end
  else
    placed[key] = true
    if link:isoutofdate() then
      local frame = link:getframe()
      if frame then
        frame:updatecontent()
        updated = updated + 1
      end
    end
  end
end
local names = {}
for key in pairs(gone) do names[#names + 1] = key end
table.sort(names)
print(updated .. " links updated")
print(#names .. " products gone, their cards taken out: " .. table.concat(names, ", "))

-- New products take the slots after the last card, in the data source's order.
local records = products:getrecordset()
local slots = 0
for n = 1, records:size() do
  if placed[records:getrecord(n):field("SKU"):getrawcontent()] then slots = slots + 1 end
end
slots = slots + #names
local all = SELECTION.new(records)
local added = {}
for n = 1, all:size() do
  local record = records:getrecord(n)
  local key = record:field("SKU"):getrawcontent()
  if not placed[key] then
    local slot = slots % perpage
    local page = slots // perpage + 1
    while catalogue:pagecount() < page do catalogue:insertpage() end
    local x = margin + (slot % across) * (width + gapx)
    local y = margin + (slot // across) * (height + gapy)
    catalogue:placerule(page, "Product Card", x, y, all:get(n))
    slots = slots + 1
    added[#added + 1] = key
  end
end
print(#added .. " products added: " .. table.concat(added, ", "))

-- "Page N of M" again on every page, a new page's added.
local pages = catalogue:pagecount()
for page = 1, pages do
  local frames = document:pages(page):textFrames()
  local numbered = false
  for i = 1, frames:count() do
    local frame = frames:item(i)
    if frame:label() == "page number" then
      frame:contents("Page " .. page .. " of " .. pages)
      numbered = true
    end
  end
  if not numbered then
    frames:add({
      geometricBounds = {pageheight - margin + 6, margin, pageheight - 12, pagewidth - margin},
      contents = "Page " .. page .. " of " .. pages,
      label = "page number",
    })
  end
end

document:save()
document:exportFile("Catalogue.pdf")
print("Catalogue.tzdoc, Catalogue.pdf: " .. pages .. " pages")
