-- The catalogue with a heading before each category's first card. Besides the card rule
-- "Product Card", the rule set "Sections" holds the rule "Category Heading", a line of text
-- showing the Category field that is placed once per group: with the data source panel's rows
-- grouped by Category, placing them through the rule set puts the heading rule before each
-- group's cards (the best rule for a group is one placed once per group of its field, the best
-- for a product one placed once per record). A rule's use and group are set in the formatting
-- rule dialog's Record panel; here they are set in the rules XML the document takes over, as
-- the dialog stores them. place.txt places the products
-- with the panel grouped by Category, pages.lua flows them over pages.
--
--   tabrova-host script workspace sections.lua --data Products=products.csv --key SKU
local app = getdom()

-- The heading: a text frame whose paragraph is a specifier of Category, between two returns so
-- that it stands on a line of its own between the cards.
local template = app:open("Product Card.tzdoc")
local heading = template:pages(1):textFrames():add({
  geometricBounds = {300, 36, 340, 559}, contents = "\r\u{FEFF}\u{FEFF}\r", label = "Category",
  pointSize = 18, fontStyle = "Bold",
})
heading:characters(2):setProperty("TBtg", {"4", "Category"})
heading:characters(3):setProperty("TBtg", {"5", "Category"})
DOCUMENT.getactive():newrule("Category Heading", {heading})
local rules = template:getProperty("TBtp")
template:close("SaveOptions.NO")

-- "Category Heading" is placed once per group of Category.
local function literal(text) return (text:gsub("%p", "%%%0")) end
local rule = rules:match('<Rule name = "Category Heading".-</Rule>')
local grouped = rule:gsub('groupusage = ""', 'groupusage = "Category"', 1)
                    :gsub('usage = "Once Per Record"', 'usage = "Once Per Group"', 1)
                    :gsub("kTypeValueItem", "kTypeValueGroup", 1)
                    :gsub('<indexed number = "2" value = ""/>', '<indexed number = "2" value = "Category"/>', 1)
rules = rules:gsub(literal(rule), (grouped:gsub("%%", "%%%%")), 1)
local set = '<RuleSets><RuleSet name = "Sections"><Rule name = "Category Heading"/>' ..
            '<Rule name = "Product Card"/></RuleSet></RuleSets>'
local withset, found = rules:gsub("<RuleSets/>", set, 1)
if found ~= 1 then error("Product Card.tzdoc holds rule sets of its own already") end

-- As catalogue.lua: an A4 document whose page-1 frame has the rule set.
local pagewidth, pageheight, margin = 595, 842, 36
local document = app:documents():add({pageWidth = pagewidth, pageHeight = pageheight, pagesPerDocument = 1})
document:setProperty("TBtp", withset)
local cards = document:pages(1):textFrames():add({
  geometricBounds = {margin, margin, pageheight - margin - 30, pagewidth - margin},
  label = "cards",
})
cards:setProperty("TBAr", "Sections")
local products = DATASOURCE.get("Products")
document:save("Sections.tzdoc")
print("Sections.tzdoc: the rule set \"Sections\" on page 1, a heading for each Category of the " ..
      products:getrecordset():size() .. " products of \"Products\"")
