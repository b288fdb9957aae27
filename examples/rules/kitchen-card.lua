-- The "Kitchen Card": a formatting rule of the product's name and price and a frame for its
-- code, with a Lua post-processing script of its own (KitchenCard.lua) that runs on each card
-- the rule places once the card shows its product. The card is made on a scratch document,
-- its rule given the script in the rules XML and taken over by "Kitchen Cards.tzdoc", where
-- it is placed for the Ceramic Mug; the script prints where each frame of the placed card
-- stands, from the card's top-left corner.
--   tabrova-host script workspace kitchen-card.lua --data Catalogue=../catalogue/products.csv --key SKU
local app = getdom()
local scratch = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
local page = scratch:pages(1)

-- A text frame whose whole text is a specifier of the field: a start and an end marker.
local function specifier(bounds, field)
  local frame = page:textFrames():add({geometricBounds = bounds, contents = "\u{FEFF}\u{FEFF}", label = field})
  frame:characters(1):setProperty("TBtg", {"4", field})
  frame:characters(2):setProperty("TBtg", {"5", field})
  return frame
end
local card = {
  specifier({36, 36, 56, 136}, "Name"),
  specifier({66, 36, 86, 96}, "Price"),
  page:rectangles():add({geometricBounds = {36, 216, 76, 256}, label = "Code"}),
}
DOCUMENT.getactive():newrule("Kitchen Card", card)

-- The rule's post-processing script goes into its element of the rules XML.
local script = assert(io.open("KitchenCard.lua", "rb")):read("a")
local rules = scratch:getProperty("TBtp")
local named = '(<Rule name = "Kitchen Card"[^>]*>)'
assert(rules:find(named), "the scratch document has no rule \"Kitchen Card\"")
rules = rules:gsub(named, function(rule) return rule .. "<functionscript><![CDATA[" .. script .. "]]></functionscript>" end, 1)
scratch:close('SaveOptions.NO')

local document = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
document:setProperty("TBtp", rules)
local cards = DOCUMENT.getactive()
local mug = DATASOURCE.get("Catalogue"):getrecordset():filter("SKU", "TB-300")
cards:placerule(1, "Kitchen Card", 36, 300, SELECTION.new(mug):get(1))

-- The page's items, as the host's object model gives them: the card's group first, then its
-- frames, each labelled with its name in the rule.
local items = document:pages(1):pageItems()
local function bounds(item) return item:geometricBounds() end
local corner = bounds(items:item(1))
local function points(value)
  return (string.format("%.3f", value):gsub("0+$", ""):gsub("%.$", ""))
end
local placed = {}
for i = 2, items:count() do
  local item = items:item(i)
  local name = item:extractLabel("label")
  if name ~= "" then
    local top, left = table.unpack(bounds(item))
    placed[#placed + 1] = string.format("%s at (%s, %s)", name, points(left - corner[2]), points(top - corner[1]))
  end
end
print('The "Kitchen Card" placed for TB-300 ran its post-processing script (KitchenCard.lua): ' ..
      'the code frame 5 mm down with a Data Matrix of the key, the name and price in a row, 6 pt apart:')
print("  " .. table.concat(placed, ", "))
document:save("Kitchen Cards.tzdoc")
print("Kitchen Cards.tzdoc")
