// The text styler: a service on the utility boss, and a boss of its own that the general
// utilities make fresh for each entity encoding or decoding; beside it, the HTML text
// parser's service.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTextStylerResources(PlugInResources& r)
{
    r.fAddIns.push_back(
        {kUtilsBoss, {{IID_ITBTEXTSTYLER, kTBTextStylerImpl}, {IID_ITBHTMLTEXTUTILS, kTBHTMLTextUtilsImpl}}});
    r.fClasses.push_back({kTBTextStylerBoss, kInvalidClass, {{IID_ITBTEXTSTYLER, kTBTextStylerImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddTextStylerResources)
