-- A customer's price list page as it comes from the print shop: each line a campaign's article
-- number (campaign 2301, article 48213), the article's name and its price, nothing linked. The
-- document's name, "TQ-2301-Spring", tells the customer's pickup the campaign and its rules.
--   tabrova-host script workspace spring-prices.lua
local list = getdom():documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 1})
list:pages(1):textFrames():add({geometricBounds = {36, 36, 756, 576},
                                contents = "2301-48213 Floor lamp 1 295:-\r2301-48214 Desk lamp 99:-"})
list:save("TQ-2301-Spring.tzdoc")
print("TQ-2301-Spring.tzdoc: the prices of articles 48213 and 48214 in campaign 2301")
