-- Makes "Card.tzdoc", the template of a merged document: one letter page whose card of 260 x
-- 340 points holds specifiers of a product's Name and Price (text frames whose text is the
-- field's two marker characters) and of its Picture (a graphic frame whose "TBpi" names the
-- field). Create Merged Documents lays a copy of the card out for each record.
--   tabrova-host script workspace make-card.lua
local app = getdom()
local card = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local page = card:pages(1)
local function specifier(bounds, field)
  local frame = page:textFrames():add({geometricBounds = bounds, contents = "\u{FEFF}\u{FEFF}", label = field})
  frame:characters(1):setProperty("TBtg", {"4", field})
  frame:characters(2):setProperty("TBtg", {"5", field})
end
specifier({36, 36, 76, 296}, "Name")
specifier({80, 36, 110, 296}, "Price")
page:graphicFrames():add({geometricBounds = {116, 36, 376, 296}, label = "Picture"}):setProperty("TBpi", {"2", "2", "Picture"})
card:save("Card.tzdoc")
card:close()
print("Card.tzdoc: a card of Name, Price and Picture specifiers")
