-- Each product's EAN-13 and a Data Matrix symbol of its SKU drawn into frames of their own, one
-- row per product: each frame's "TBpi" names the record and its barcode field, whose settings
-- say which symbol it draws, and the frames are filled from the data. The document is saved as
-- "Barcodes.tzdoc", opened again and exported as "Barcodes.pdf".
--   tabrova-host script workspace barcodes.lua --data Barcodes=../catalogue/products.csv --key SKU \
--     --field "EAN: type=barcode barcodetype=EAN13" --field "SKU: type=barcode barcodetype=DataMatrix"
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
local page = document:pages(1)
local products = DATASOURCE.get('Barcodes'):getrecordset()
for i = 1, products:size() do
  local key = products:getrecord(i):key()
  local top = 36 + (i - 1) * 100
  local ean = page:graphicFrames():add({geometricBounds = {top, 36, top + 80, 186}})
  ean:setProperty('TBpi', {'2', '1', 'Barcodes', key, 'EAN', '0'})
  local sku = page:graphicFrames():add({geometricBounds = {top, 216, top + 80, 296}})
  sku:setProperty('TBpi', {'2', '1', 'Barcodes', key, 'SKU', '0'})
end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do link:getframe():updatecontent() end
for _, link in ipairs(DOCUMENT.getactive():getlinks()) do
  print(link:getkey() .. ' ' .. link:getfieldname() .. ': ' .. (link:getframe():hascontent() and 'drawn' or 'empty'))
end
document:save("Barcodes.tzdoc")
document:exportFile("Barcodes.pdf")
