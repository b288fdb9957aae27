-- The shop's new prices written into the data: the lamp and the cushion cost more. Each field is
-- saved with its record; the documents that place them keep the prices they show until they are
-- updated.
--   tabrova-host script workspace reprice.lua
for _, change in ipairs({{'TB-100', '54.90'}, {'TB-200', '26.00'}}) do
  local price = RECORD.get(change[1], 'Catalogue'):field('Price')
  local before = price:content()
  price:setcontent(change[2])
  print(change[1] .. "'s price in the data: " .. before .. ' -> ' .. price:content())
end
