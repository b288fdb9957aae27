-- Lua in the text of a formatting rule runs as the rule is placed, in the confined profile of
-- code that comes with documents: a rule whose frame holds a block that walks the products it
-- is placed for inserts each one's Name as a linked field, and a rule whose block asks for
-- os.execute is refused with the reason, placing nothing. The document is saved as
-- "Lua Text.tzdoc".
--   tabrova-host script workspace lua-text.lua --data Catalogue=../catalogue/products.csv --key SKU
local app = getdom()
local document = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
local page = document:pages(1)
local walk = "Names: [[ local g = SELECTION.root() for i = 1, g:size() do g:get(i):select() " ..
             "TEXT.insertfield('Name') TEXT.insert(', ') end ]]"
local system = "Run: [[os.execute('true')]]"
local rules = DOCUMENT.getactive()
rules:newrule("Names", page:textFrames():add({geometricBounds = {36, 36, 136, 536}, contents = walk}))
rules:newrule("Run", page:textFrames():add({geometricBounds = {150, 36, 186, 536}, contents = system}))
local before = page:textFrames():count()

local products = DATASOURCE.get("Catalogue"):getrecordset()
rules:placerule(1, "Names", 36, 400, SELECTION.new(products))
local placed = page:textFrames():item(before + 1):contents():gsub("\u{FEFF}", "|")
print("Placed for a group of " .. products:size() .. " products: " .. walk)
print("  The text: " .. placed)

local ok, refusal = pcall(rules.placerule, rules, 1, "Run", 36, 600, SELECTION.new(products):get(1))
print("A block asking for os.execute: " .. (ok and "ran" or "refused, " .. refusal:match("^[^\n]*")))
print("  Frames on the page after it: " .. page:textFrames():count() .. " (the two rules' and the names')")
document:save("Lua Text.tzdoc")
