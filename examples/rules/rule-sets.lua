-- Two cards made formatting rules from page items, "Living Card" and "Kitchen Card", gathered
-- into the rule set "Cards" in the document's rules XML and the set applied to the story of a
-- frame below them; then the rules, their set and the frame's set carried into another
-- document as the XML and the set's name. Both documents are saved: "Rule Sets.tzdoc" and
-- "Rule Sets Copy.tzdoc".
--   tabrova-host script workspace rule-sets.lua
local app = getdom()
local function newdocument()
  return app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
end

local document = newdocument()
local page = document:pages(1)
local living = page:textFrames():add({geometricBounds = {36, 36, 96, 236}, contents = "Living"})
local kitchen = page:textFrames():add({geometricBounds = {36, 260, 96, 460}, contents = "Kitchen"})
DOCUMENT.getactive():newrule("Living Card", {living})
DOCUMENT.getactive():newrule("Kitchen Card", {kitchen})

-- A rule set is the names of its rules, in the order the set tries them.
local set = '<RuleSets><RuleSet name = "Cards"><Rule name = "Living Card"/><Rule name = "Kitchen Card"/></RuleSet></RuleSets>'
local rules = document:getProperty("TBtp"):gsub("<RuleSets/>", set, 1)
document:setProperty("TBtp", rules)
local story = page:textFrames():add({geometricBounds = {120, 36, 756, 576}})
story:setProperty("TBAr", "Cards")

-- What a document's rules XML holds: each rule with its size, each set with its rules.
local function show(name, doc, frame)
  local xml = doc:getProperty("TBtp")
  print(name .. ":")
  for rule, width, height in xml:gmatch('<Rule name = "([^"]*)"[^>]* width = "([^"]*)" height = "([^"]*)"') do
    print("  rule " .. rule .. ", " .. width .. " x " .. height .. " pt")
  end
  for setname, members in xml:gmatch('<RuleSet name = "([^"]*)"[^>]*>(.-)</RuleSet>') do
    local names = {}
    for member in members:gmatch('<Rule name = "([^"]*)"') do names[#names + 1] = member end
    print("  rule set " .. setname .. " (" .. table.concat(names, ", ") .. ")")
  end
  print('  the frame\'s story has "' .. frame:getProperty("TBAr") .. '" applied')
end
show("Rule Sets.tzdoc", document, story)
document:save("Rule Sets.tzdoc")

local copy = newdocument()
local copied = copy:pages(1):textFrames():add({geometricBounds = {120, 36, 756, 576}})
copy:setProperty("TBtp", document:getProperty("TBtp"))
copied:setProperty("TBAr", story:getProperty("TBAr"))
show("Carried as XML into Rule Sets Copy.tzdoc", copy, copied)
copy:save("Rule Sets Copy.tzdoc")
