// The classes of text conditions and conditionally hidden text, registered beside the text
// module's own.

#include "text/ConditionIDs.h"
#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// Builds the table that ties the boss classes for conditions, the condition attribute, hidden text
// and six commands to their implementations, and adds the condition list to the document workspace
// class. The table is a function-local static, so the lambda runs once, on the first call, and
// later callers share the result.
const PlugInResources& ConditionResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text conditions";
        const auto command = [](ClassID cls, ImplementationID impl) {
            return ClassDeclaration{cls, kInvalidClass, {{IID_ICOMMAND, impl}}};
        };
        r.fClasses = {
            {kConditionBoss, kInvalidClass, {{IID_ICONDITION, kConditionImpl}}},
            {kTextAttrConditionBoss,
             kInvalidClass,
             {{IID_ITEXTATTRUIDLIST, kTextAttrUIDListImpl}, {IID_IATTRREPORT, kConditionAttrReportImpl}}},
            {kHiddenTextBoss, kInvalidClass, {{IID_IOWNEDITEM, kOwnedItemImpl}, {IID_IHIDDENTEXT, kHiddenTextImpl}}},
            command(kCreateConditionCmdBoss, kCreateConditionCmdImpl),
            command(kRenameConditionCmdBoss, kRenameConditionCmdImpl),
            command(kSetConditionVisibleCmdBoss, kSetConditionVisibleCmdImpl),
            command(kApplyConditionsCmdBoss, kApplyConditionsCmdImpl),
            command(kRemoveConditionsCmdBoss, kRemoveConditionsCmdImpl),
            command(kShowHiddenTextCmdBoss, kShowHiddenTextCmdImpl),
        };
        // QueryConditionList in Conditions.cpp asks the workspace for this interface; without the
        // add-in it finds no list.
        r.fAddIns = {{kDocWorkspaceBoss, {{IID_ICONDITIONLIST, kConditionListImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

// The initializer runs during static initialization and passes the function itself, not the
// finished table.
[[maybe_unused]] static const bool gConditionResourcesAdded = AddHostResources(&ConditionResources);
