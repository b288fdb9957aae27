-- Makes the catalogue's template, "Product Card.tzdoc": one page holding a product card whose
-- frames hold field specifiers (the picture, the name, the price and the description), and the
-- formatting rule "Product Card" made of them, which the catalogue script places once for
-- each product.
--
--   tabrova-host script workspace make-template.lua
local app = getdom()
local template = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
local page = template:pages(1)
-- The product's name in a paragraph style of the template, which the catalogue takes with the
-- rule: one place to change the names' look.
template:paragraphStyles():add({name = "Card Name", appliedFont = "Noto Serif", fontStyle = "Bold", pointSize = 14})

-- A text frame whose whole text is a specifier of the field: the two marker characters of a
-- field with nothing between them. The field's text takes the frame's character properties.
local function specifier(bounds, field, look)
  local properties = {geometricBounds = bounds, contents = "\u{FEFF}\u{FEFF}", label = field}
  for name, value in pairs(look) do properties[name] = value end
  local frame = page:textFrames():add(properties)
  frame:characters(1):setProperty("TBtg", {"4", field})
  frame:characters(2):setProperty("TBtg", {"5", field})
  return frame
end

-- The card is 250 x 170 points; its top-left corner is where the rule is placed.
local top, left = 36, 36
local picture = page:graphicFrames():add({geometricBounds = {top, left, top + 90, left + 90}, label = "Picture"})
-- A picture specifier: the frame shows the picture the product's Picture field names.
picture:setProperty("TBpi", {"2", "2", "Picture"})
local card = {
  picture,
  specifier({top, left + 100, top + 40, left + 250}, "Name", {appliedParagraphStyle = "Card Name"}),
  specifier({top + 45, left + 100, top + 65, left + 250}, "Price", {pointSize = 12, fontStyle = "Bold"}),
  specifier({top + 100, left, top + 170, left + 250}, "Description", {pointSize = 9}),
}

DOCUMENT.getactive():newrule("Product Card", card)
template:save("Product Card.tzdoc")
template:close()
print("Product Card.tzdoc: the rule \"Product Card\" of " .. #card .. " frames")
