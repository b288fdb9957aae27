-- Puts the catalogue's menu script, Menu.lua, into the Scripts folder of the data source
-- "Catalogue", where its item joins the data source panel's menu when a panel next opens.
--   tabrova-host script workspace install-menu.lua --data Catalogue=../catalogue/products.csv
local script = assert(io.open('Menu.lua', 'rb')):read('a')
local copy = assert(io.open('workspace/Catalogue/Scripts/Menu.lua', 'wb'))
copy:write(script)
copy:close()
print('Menu.lua is a script of the data source "Catalogue"')
