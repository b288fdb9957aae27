-- The catalogue's cards flowed over as many pages as they need: while a product's card finds
-- no page, a page is added through the pagination module with a frame threaded after the last
-- one, and pages left empty at the end (products gone) are taken out. Then "Page N of M" at the
-- foot of every page; the catalogue is saved and exported as a PDF of its name (Catalogue.pdf for
-- Catalogue.tzdoc), and the page of each product's card is printed.
--
--   tabrova-host script workspace pages.lua --document Catalogue.tzdoc
local app = getdom()
local catalogue = DOCUMENT.getactive()
local document = app:documents():item(1)
local pagewidth, pageheight, margin = 595, 842, 36

local function labelled(page, label)
  local frames = document:pages(page):textFrames()
  for i = 1, frames:count() do
    if frames:item(i):label() == label then return frames:item(i) end
  end
end

-- Each product with a card, and the page it is on (nil while it finds none).
local function pagesofcards()
  local pages = {}
  for _, link in ipairs(catalogue:getlinks()) do
    if link:getframe() then
      local key = link:getkey()
      pages[key] = pages[key] or false
      local page = tonumber(link:getpagenumber())
      if page then pages[key] = page end
    end
  end
  return pages
end

local function unplaced(pages)
  for _, page in pairs(pages) do
    if not page then return true end
  end
  return false
end

-- A frame of each product's card, in the order the cards flow.
local function cardframes()
  local frames, seen = {}, {}
  for _, link in ipairs(catalogue:getlinks()) do
    local frame = link:getframe()
    local key = link:getkey()
    if frame and not seen[key] then
      seen[key] = true
      frames[#frames + 1] = frame
    end
  end
  return frames
end

local function onpage(frame)
  return frame:getdom():parentPage() ~= nil
end

-- The cards flow in order, so a page added can only take cards after those already on a
-- page: each card is asked until it has one, not every card after every page (which grew
-- with the square of the cards). A card is 170 points high: a page that shows none of the
-- cards left over would add pages without end.
local cards = cardframes()
local shown = 0
local function showncards()
  while shown < #cards and onpage(cards[shown + 1]) do shown = shown + 1 end
end
showncards()
while shown < #cards do
  local count = catalogue:pagecount()
  local shownbefore = shown
  catalogue:insertpage()
  local frame = document:pages(count + 1):textFrames():add({
    geometricBounds = {margin, margin, pageheight - margin - 30, pagewidth - margin},
    label = "cards",
  })
  labelled(count, "cards"):nextTextFrame(frame)
  showncards()
  if shown == shownbefore then error("a card does not fit on a page of its own") end
end
local pages = pagesofcards()
if unplaced(pages) then error("a card is on no page") end

local last = 1
for _, page in pairs(pages) do last = math.max(last, page) end
while catalogue:pagecount() > last do catalogue:deletepage(catalogue:pagecount()) end

local count = catalogue:pagecount()
for page = 1, count do
  local text = "Page " .. page .. " of " .. count
  local number = labelled(page, "page number")
  if number then
    number:contents(text)
  else
    document:pages(page):textFrames():add({
      geometricBounds = {pageheight - margin + 6, margin, pageheight - 12, pagewidth - margin},
      contents = text,
      label = "page number",
    })
  end
end

local name = document:name():gsub("%.tzdoc$", "")
document:save()
document:exportFile(name .. ".pdf")
local keys = {}
for key in pairs(pages) do keys[#keys + 1] = key end
table.sort(keys)
print(#keys .. " products on " .. count .. " pages: " .. name .. ".tzdoc, " .. name .. ".pdf")
for _, key in ipairs(keys) do print(key .. "\t" .. pages[key]) end
