-- The glass vase's picture placed from its Picture field into a frame, clipped to the path its
-- file embeds (vase.jpg: a diamond through the middles of its edges), as the field's settings
-- say; the frame is saved as "Clipped.tzdoc", whose dump shows the picture's outline.
--   tabrova-host script workspace clipped.lua --data Vases=vases.csv --key SKU \
--     --field "Picture: locationtype=folder imagepath=\"$PWD\" clipping=photoshop"
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local page = document:pages(1)
local frame = page:graphicFrames():add({geometricBounds = {36, 36, 116, 156}})
-- A placed picture field: the data source, the record's key, the field, its first image.
frame:setProperty("TBpi", {"2", "1", "Vases", "TB-400", "Picture", "0"})
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end
document:save("Clipped.tzdoc")
