-- The linen cushion's Sizes, a tabular field, placed as a linked field after "Sizes: " in a
-- text frame and filled from the data: the field's delimited text comes in as a table of its
-- rows and cells. The document is saved as "Sizes.tzdoc".
--   tabrova-host script workspace place-sizes.lua --data Cushions=cushions.csv --key SKU --fields sizes-fields.xml
local marker = "\u{FEFF}"
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local frame = document:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576},
                                                   contents = "Sizes: " .. marker .. marker})
frame:characters(8):setProperty("TBtg", {"2", "Cushions", "TB-200", "Sizes"})
frame:characters(9):setProperty("TBtg", {"3", "Cushions", "TB-200", "Sizes"})
DOCUMENT.getactive():getlinks()[1]:getframe():updatecontent()
print("The Sizes of TB-200 placed as a table:")
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do print("  " .. link:getcontent()) end
document:save("Sizes.tzdoc")
