-- Name, Price and Description of every product placed as linked fields in one text frame, a
-- line per product: each field's text between a start and an end marker ("TBtg" of the
-- marker characters names the data source, the record's key and the field), then filled from
-- the data. The description's HTML comes in as styled text: its bold element a bold run, its
-- character reference a character. The document is saved as "Placed Fields.tzdoc".
--   tabrova-host script workspace place-fields.lua --data Catalogue=../catalogue/products.csv --key SKU --fields catalogue-fields.xml
local fields = {"Name", "Price", "Description"}
local products = DATASOURCE.get("Catalogue"):getrecordset()
local marker = "\u{FEFF}"
local lines = {}
for i = 1, products:size() do lines[i] = string.rep(marker .. marker, #fields) end

local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local frame = document:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576},
                                                   contents = table.concat(lines, "\r")})
local at = 1
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  for _, field in ipairs(fields) do
    frame:characters(at):setProperty("TBtg", {"2", "Catalogue", key, field})
    frame:characters(at + 1):setProperty("TBtg", {"3", "Catalogue", key, field})
    at = at + 2
  end
  at = at + 1
end
local placed = DOCUMENT.getactive():getlinks()
placed[1]:getframe():updatecontent()
print(#placed .. " fields placed:")
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print("  " .. link:getkey() .. " " .. link:getfieldname() .. ": " .. link:getcontent())
end
document:save("Placed Fields.tzdoc")
