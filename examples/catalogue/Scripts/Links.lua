-- The links of the document in front: how many there are and the first of them, one of them
-- pointed at another product, the catalogue by price and where its products stand, in mm.
local document = DOCUMENT.getactive()
local links = document:getlinks()
print('links: ' .. #links)
local first = links[1]
print('first: ' .. first:getdatasourcename() .. ' ' .. first:getkey() .. ' ' .. first:getfieldname() ..
      ' on page ' .. first:getpagenumber() .. (first:istext() and ' (text)' or ' (frame)'))
local second = links[2]
first:setkey(first:getkey() == 'TB-100' and 'TB-300' or 'TB-100')
print('re-pointed: ' .. document:getlinks()[1]:getkey() .. ' (this LINK ' .. first:getkey() ..
      ', the next one still ' .. (second and second:getkey() or 'none') .. ')')

local catalogue = DATASOURCE.get('Catalogue')
local byPrice = catalogue:getrecordset()
byPrice:sort('Price')
local prices = byPrice:tableof('SKU', 'Price')
print('by price:')
for row = 1, prices:rowcount() do
  print('  ' .. prices:cell(row, 1):getcontent() .. ' ' .. prices:cell(row, 2):getcontent())
end

local positions = document:getpagepositions(catalogue, 'all', 'any', 'page', 'mm')
local columns = positions:colcount()
local header = {}
for column = 1, columns do header[column] = positions:cell(1, column):getcontent() end
print('placed, in mm (' .. (positions:rowcount() - 1) .. '): ' .. table.concat(header, ' '))
for row = 2, positions:rowcount() do
  print('  ' .. positions:cell(row, 1):getcontent() .. ' at ' .. positions:cell(row, columns - 4):getcontent() ..
        ', ' .. positions:cell(row, columns - 3):getcontent() .. ' on page ' .. positions:cell(row, columns):getcontent())
end
