-- One product list, two editions: the German one with the prices in euros and the German
-- notes, the UK one with the prices in pounds and the English notes. Each edition's card is a
-- formatting rule of its own fields, made on a scratch document; each edition is a document of
-- its own, which takes its card's rule over ("TBtp") and places it for every product, two
-- across, saved and exported as PDF. The prices' formats are the fields' settings (the masks on
-- the command line), so the data keeps one number per price.
--
--   tabrova-host script workspace editions.lua --data Wines=wines.csv --key SKU \
--     --field 'EUR: type=numeric category=custom mask="[THOUSANDS=.][DECIMAL=,][PRECISION=2][SUFFIX= €]"' \
--     --field 'GBP: type=numeric category=currency mask="£###,###.##"'
local app = getdom()
local editions = {
  {file = "Weine DE", title = "Weine 2025", price = "EUR", note = "Note_de"},
  {file = "Wines UK", title = "Wines 2025", price = "GBP", note = "Note_en"},
}
local wines = DATASOURCE.get("Wines"):getrecordset()

-- A text frame whose whole text is a specifier of the field.
local function specifier(page, bounds, field, look)
  local properties = {geometricBounds = bounds, contents = "\u{FEFF}\u{FEFF}", label = field}
  for name, value in pairs(look or {}) do properties[name] = value end
  local frame = page:textFrames():add(properties)
  frame:characters(1):setProperty("TBtg", {"4", field})
  frame:characters(2):setProperty("TBtg", {"5", field})
  return frame
end

for _, edition in ipairs(editions) do
  -- The edition's card, 250 x 90 points: the name, the price in the edition's currency and the
  -- note in its language.
  local scratch = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
  local page = scratch:pages(1)
  DOCUMENT.getactive():newrule("Card", {
    specifier(page, {36, 36, 56, 286}, "Name", {pointSize = 12, fontStyle = "Bold"}),
    specifier(page, {58, 36, 74, 286}, edition.price, {pointSize = 11}),
    specifier(page, {76, 36, 126, 286}, edition.note, {pointSize = 9}),
  })
  local rules = scratch:getProperty("TBtp")
  scratch:close("SaveOptions.NO")

  local document = app:documents():add({pageWidth = 595, pageHeight = 842, pagesPerDocument = 1})
  document:setProperty("TBtp", rules)
  document:pages(1):textFrames():add({geometricBounds = {36, 36, 70, 559}, contents = edition.title,
                                      pointSize = 20, fontStyle = "Bold", label = "title"})
  local catalogue = DOCUMENT.getactive()
  for i = 1, wines:size() do
    local column, line = (i - 1) % 2, (i - 1) // 2
    catalogue:placerule(1, "Card", 36 + column * 270, 90 + line * 100, SELECTION.new(wines):get(i))
  end
  document:save(edition.file .. ".tzdoc")
  document:exportFile(edition.file .. ".pdf")
  print(edition.file .. ".pdf: " .. wines:size() .. " wines, prices in " .. edition.price .. ", notes " .. edition.note)
end
