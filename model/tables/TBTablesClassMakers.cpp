// The class factory's makers of HTML tables and cell formatting options.

#include "TBCellFormattingOptions.h"
#include "TBClassMakers.h"
#include "TBHTMLTable.h"

REGISTER_CLASS_MAKER(fNewHTMLTable, []() -> ITBHTMLTable* { return new TBHTMLTable; })
REGISTER_CLASS_MAKER(fNewCellFormattingOptions,
                     []() -> ITBCellFormattingOptions* { return new TBCellFormattingOptions; })
