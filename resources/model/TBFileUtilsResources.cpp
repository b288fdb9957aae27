// The file utilities and the debug log on the utility boss, and their texts.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddFileUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBFILEUTILS, kTBFileUtilsImpl}, {IID_ITBDEBUGUTILS, kTBDebugUtilsImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBRevealFilePathNotFoundKey", "The file cannot be found."},
                        {"0x53500kTBRevealFolderPathNotFoundKey", "The folder cannot be found."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddFileUtilsResources)
