-- Each product's Description, HTML as a web shop holds it, placed as a linked field in a text
-- frame of a page of its own and filled from the data: its paragraphs and bold runs become
-- styled text, its tables host tables whose columns share out the width the markup gives, its
-- picture (found in the folder the field's settings name) an inline frame holding the image.
-- The document is saved as "Descriptions.tzdoc".
--   tabrova-host script workspace descriptions.lua --data Shop=descriptions.csv --key SKU --fields descriptions-fields.xml \
--     --field "Description: locationtype=folder imagepath=\"$PWD/../catalogue\""
local marker = "\u{FEFF}"
local products = DATASOURCE.get("Shop"):getrecordset()
local document = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = products:size()})
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  local frame = document:pages(i):textFrames():add({geometricBounds = {36, 36, 756, 576}, contents = marker .. marker})
  frame:characters(1):setProperty("TBtg", {"2", "Shop", key, "Description"})
  frame:characters(2):setProperty("TBtg", {"3", "Shop", key, "Description"})
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end
print("The descriptions placed, as their text reads:")
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print("  " .. link:getkey() .. ": " .. link:getcontent())
end
document:save("Descriptions.tzdoc")
print("Descriptions.tzdoc")
