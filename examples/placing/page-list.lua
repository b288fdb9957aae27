-- A two-page list of the products' names, each placed as a linked field of the data source
-- "Page list": the lamp on page 1, the cushion on both pages, the mug on page 2. The document
-- is saved as "Page List.tzdoc" for the Page Numbers dialog to write each product's pages
-- into its Pages field.
--   tabrova-host script workspace page-list.lua --data "Page list=pages.csv" --key SKU
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 2})
local marker = "\u{FEFF}"
local pages = {{"TB-100", "TB-200"}, {"TB-200", "TB-300"}}
for number, keys in ipairs(pages) do
  local lines = {}
  for i = 1, #keys do lines[i] = marker .. marker end
  local frame = document:pages(number):textFrames():add({geometricBounds = {72, 36, 756, 576},
                                                         contents = table.concat(lines, "\r")})
  for i, key in ipairs(keys) do
    frame:characters(3 * i - 2):setProperty("TBtg", {"2", "Page list", key, "Name"})
    frame:characters(3 * i - 1):setProperty("TBtg", {"3", "Page list", key, "Name"})
  end
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print(link:getkey() .. " on page " .. link:getpagenumber() .. ": " .. link:getcontent())
end
document:save("Page List.tzdoc")
