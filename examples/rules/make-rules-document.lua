-- A price list with formatting rules to work on in the formatting rules panel: page 1 holds
-- each product's SKU with its price placed after it, and below, three frames from (300, 600),
-- 40 points apart, placing the first product's Name, Price and Category; page 2 is empty.
-- The document keeps the rules "Kitchen Card", "Price Tag" and "Totals" (a function rule,
-- which computes its content), the set "Cards" of all three and "Labels" of the price tag,
-- given in its rules XML. The document is left open for the job to keep: --save names the file.
--   tabrova-host script workspace make-rules-document.lua --data Catalogue=../catalogue/products.csv --key SKU \
--     --fields ../data-sources/catalogue-fields.xml --save Rules.tzdoc
local products = DATASOURCE.get("Catalogue"):getrecordset()
local marker = "\u{FEFF}"
local document = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 2})
local page = document:pages(1)

-- A linked field of the data source "Catalogue": the field's text between a start and an end
-- marker, filled from the data.
local function link(frame, at, key, field)
  frame:characters(at):setProperty("TBtg", {"2", "Catalogue", key, field})
  frame:characters(at + 1):setProperty("TBtg", {"3", "Catalogue", key, field})
end

local lines = {}
for i = 1, products:size() do lines[i] = products:getrecord(i):key() .. " " .. marker .. marker end
local list = page:textFrames():add({geometricBounds = {36, 36, 756, 576}, contents = table.concat(lines, "\r")})
local at = 0
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  at = at + #key + 2
  link(list, at, key, "Price")
  at = at + 2
end
local first = products:getrecord(1):key()
for i, field in ipairs({"Name", "Price", "Category"}) do
  local top = 600 + 40 * (i - 1)
  link(page:textFrames():add({geometricBounds = {top, 300, top + 30, 560}, contents = marker .. marker}), 1, first, field)
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end

local function rule(name, type)
  return '<Rule name = "' .. name .. '" groupusage = "" lastupdated = "0" width = "0" height = "0" ruletype = "'
    .. type .. '" usage = "Once Per Record"><filters/></Rule>'
end
local function set(name, rules)
  local members = {}
  for i, member in ipairs(rules) do members[i] = '<Rule name = "' .. member .. '"/>' end
  return '<RuleSet name = "' .. name .. '">' .. table.concat(members) .. '</RuleSet>'
end
document:setProperty("TBtp", '<tabrova major = "17" minor = "0" step = "0"><FormattingRules><RuleSets>'
  .. set("Cards", {"Kitchen Card", "Price Tag", "Totals"}) .. set("Labels", {"Price Tag"})
  .. '</RuleSets><Rules>' .. rule("Kitchen Card", "Snippet") .. rule("Price Tag", "Snippet")
  .. rule("Totals", "Function") .. '</Rules></FormattingRules></tabrova>')
print('A price list of ' .. products:size() .. ' products with the rules "Kitchen Card", "Price Tag" and "Totals" '
  .. '(a function), the set "Cards" of all three and "Labels" of the price tag; below the prices three frames place '
  .. first .. "'s Name, Price and Category; page 2 is empty")
