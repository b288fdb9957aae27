-- Each product's picture placed from its Picture field, in a frame of its own one below the
-- other: a frame whose "TBpi" names the record and the field, filled from the data, the
-- picture fitted proportionally and centred as the field's settings say. A product whose
-- picture the images folder lacks keeps its frame empty.
--   tabrova-host script workspace pictures.lua --data Pictures=../catalogue/products.csv --key SKU \
--     --field "Picture: locationtype=folder imagepath=\"$PWD/../catalogue/images\" imagescale=proportionally imagealign=centre"
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local page = document:pages(1)
local products = DATASOURCE.get("Pictures"):getrecordset()
for i = 1, products:size() do
  local top = 36 + (i - 1) * 180
  local frame = page:graphicFrames():add({geometricBounds = {top, 36, top + 150, 236}})
  -- A placed picture field: the data source, the record's key, the field, its first image.
  frame:setProperty("TBpi", {"2", "1", "Pictures", products:getrecord(i):key(), "Picture", "0"})
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end

-- geometricBounds are top, left, bottom, right; printed as left top right bottom.
local function shown(bounds)
  return string.format("%g %g %g %g", bounds[2], bounds[1], bounds[4], bounds[3])
end
local function inside(inner, outer)
  return inner[1] >= outer[1] and inner[2] >= outer[2] and inner[3] <= outer[3] and inner[4] <= outer[4]
end
local frames, others = {}, {}
local isframe = {}
for i = 1, page:graphicFrames():count() do
  local frame = page:graphicFrames():item(i)
  frames[#frames + 1] = frame
  isframe[frame.id] = true
end
for i = 1, page:pageItems():count() do
  local item = page:pageItems():item(i)
  if not isframe[item.id] then others[#others + 1] = item:geometricBounds() end
end
print("Pictures placed from the Picture field (fitted proportionally and centred):")
for i, frame in ipairs(frames) do
  local bounds = frame:geometricBounds()
  local picture
  for _, other in ipairs(others) do if inside(other, bounds) then picture = other end end
  print(string.format("  %s: frame %s, %s", products:getrecord(i):key(), shown(bounds),
                      picture and "image " .. shown(picture) or "no picture found"))
end
document:save("Pictures.tzdoc")
document:exportFile("Pictures.pdf")
