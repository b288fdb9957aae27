// Page-level price formatting: the overrides kept on every page, and the command that sets
// them, which carries the overrides to set.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"

namespace {

void AddPageLevelFormattingResources(PlugInResources& r)
{
    r.fAddIns.push_back({kPageBoss, {{IID_ITBPAGELEVELFORMATTINGDATA, kTBPageLevelFormattingDataImpl}}});
    r.fClasses.push_back({kTBSetPageLevelFormattingCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetPageLevelFormattingCmdImpl},
                           {IID_ITBPAGELEVELFORMATTINGDATA, kTBPageLevelFormattingDataImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddPageLevelFormattingResources)
