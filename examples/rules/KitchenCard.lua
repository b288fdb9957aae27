-- The "Kitchen Card" rule's post-processing script (kitchen-card.lua gives it the rule), run
-- on each card the rule places once the card shows its product: the code frame goes 5 mm
-- down and holds a Data Matrix of the product's key, and the name and price stand in a row
-- along the card's top, 6 pt apart.
-- Lengths are points from the card's top-left corner unless they name their unit.
local card = formattingrule
local code = card:getframe('Code')
code:moverel(0, '5mm')
code:datamatrix(RECORD.get():key())
code:fitcontent()
card:arrange({card:getframe('Name'), card:getframe('Price')}, 'left', 'left', 'top',
             {left = 0, top = 0, right = 170, bottom = 50}, 6)
