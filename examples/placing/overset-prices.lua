-- A price list whose frame is too small for its text: each product's Name and Price placed as
-- linked fields on a line of their own, in a frame one line high. Only the first name shows;
-- the run names the frame when the document is saved and when the PDF is exported, and again,
-- with the placed fields it hides, at its end; LINK:isoverset() tells which of the links are
-- hidden. The document is saved as
-- "Overset Prices.tzdoc" and exported as "Overset Prices.pdf".
--   tabrova-host script workspace overset-prices.lua --data Catalogue=../catalogue/products.csv --key SKU
local fields = {"Name", "Price"}
local products = DATASOURCE.get("Catalogue"):getrecordset()
local marker = "\u{FEFF}"
local lines = {}
for i = 1, products:size() do lines[i] = table.concat({marker .. marker, marker .. marker}, "\r") end

local document = getdom():documents():add({pageWidth = 420, pageHeight = 297, pagesPerDocument = 1})
local frame = document:pages(1):textFrames():add({geometricBounds = {36, 36, 54, 380},
                                                   contents = table.concat(lines, "\r"), label = "prices"})
local at = 1
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  for _, field in ipairs(fields) do
    frame:characters(at):setProperty("TBtg", {"2", "Catalogue", key, field})
    frame:characters(at + 1):setProperty("TBtg", {"3", "Catalogue", key, field})
    at = at + 3
  end
end
DOCUMENT.getactive():getlinks()[1]:getframe():updatecontent()
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print(link:getkey() .. " " .. link:getfieldname() .. (link:isoverset() and ": overset" or ": shown"))
end
document:save("Overset Prices.tzdoc")
document:exportFile("Overset Prices.pdf")
