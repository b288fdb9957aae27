-- The first catalogue, made ready for its products: a new A4 document that takes the formatting
-- rule "Product Card" of "Product Card.tzdoc" over, gathers it into the rule set "Cards" and
-- applies the set to the story of a text frame filling page 1 within the margins (a strip at
-- the foot kept for the page number). The products go in through the rule set (place.txt),
-- pages.lua flows the cards over as many pages as they need, numbers and exports them.
--
--   tabrova-host script workspace catalogue.lua --data Products=products.csv --key SKU \
--     --field 'Price: type=numeric category=currency mask="$###,###.##"' \
--     --field "Picture: locationtype=folder imagepath=\"$PWD/pictures\" imagescale=proportionally"
local app = getdom()

local template = app:open("Product Card.tzdoc")
local rules = template:getProperty("TBtp")
template:close()
local set = '<RuleSets><RuleSet name = "Cards"><Rule name = "Product Card"/></RuleSet></RuleSets>'
local withset, found = rules:gsub("<RuleSets/>", set, 1)
if found ~= 1 then error("Product Card.tzdoc holds rule sets of its own already") end

local pagewidth, pageheight, margin = 595, 842, 36
local document = app:documents():add({pageWidth = pagewidth, pageHeight = pageheight, pagesPerDocument = 1})
document:setProperty("TBtp", withset)
-- Cards of 250 x 170 points, two to a line and four lines to the frame.
local cards = document:pages(1):textFrames():add({
  geometricBounds = {margin, margin, pageheight - margin - 30, pagewidth - margin},
  label = "cards",
})
cards:setProperty("TBAr", "Cards")

-- The data source is made here: a later run opens it from the workspace.
local products = DATASOURCE.get("Products")
document:save("Catalogue.tzdoc")
print("Catalogue.tzdoc: the rule set \"Cards\" on page 1, for the " .. products:getrecordset():size() ..
      " products of \"Products\"")
