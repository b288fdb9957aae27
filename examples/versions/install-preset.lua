-- Puts paginate-by-rules.xml into the Configurations folder of the data source "Market
-- Versions" as its preset "Paginate by Rules", which the data source panel's Presets submenu
-- then lists.
--   tabrova-host script workspace install-preset.lua --data "Market Versions=../catalogue/versions.csv" --key SKU
local preset = assert(io.open('paginate-by-rules.xml', 'rb')):read('a')
local copy = assert(io.open('workspace/Market Versions/Configurations/Paginate by Rules', 'wb'))
copy:write(preset)
copy:close()
print('"Paginate by Rules" is a preset of the data source "Market Versions"')
