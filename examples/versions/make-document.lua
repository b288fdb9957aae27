-- Makes "Market Versions.tzdoc", the document whose versions the versions panel sets up: two
-- letter pages, empty, for the versions' frames to be paginated onto.
--   tabrova-host script workspace make-document.lua
local app = getdom()
local document = app:documents():add({pageWidth = 612, pageHeight = 792, pagesPerDocument = 2})
document:save("Market Versions.tzdoc")
document:close()
print("Market Versions.tzdoc: two empty pages for the versions")
