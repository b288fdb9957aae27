#include "TBPreDeletePageItemCmd.h"

#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDeleteCleanup.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBPreDeletePageItemCmd, kTBPreDeletePageItemCmdImpl)

namespace {

// The item and every page item below it, the item first.
void CollectSubtree(IDataBase* db, UID item, std::vector<UID>& out)
{
    out.push_back(item);
    InterfacePtr<IHierarchy> hierarchy(db, item, IID_IHIERARCHY);
    if (!hierarchy) return;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) CollectSubtree(db, hierarchy->GetChildUID(i), out);
}

}  // namespace

TBPreDeletePageItemCmd::TBPreDeletePageItemCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

PMString TBPreDeletePageItemCmd::CreateName()
{
    return PMString("Delete", PMString::kDontTranslateDuringCall);
}

void TBPreDeletePageItemCmd::Do()
{
    const UIDList& items = GetItemListReference();
    IDataBase* db = items.GetDataBase();
    if (items.IsEmpty()) return;
    if (!db) return Fail();
    // Every clean-up is asked while all the items are still as they were.
    std::vector<UID> all;
    for (int32 i = 0; i < items.Length(); ++i)
        if (db->IsValidUID(items[i])) CollectSubtree(db, items[i], all);
    std::vector<InterfacePtr<ICommand>> before;
    for (UID uid : all) {
        InterfacePtr<IDeleteCleanup> cleanup(db, uid, IID_IDELETECLEANUP);
        InterfacePtr<ICommand> command(cleanup ? cleanup->GetPreDeleteCommand(this, nullptr) : nullptr);
        if (command) before.push_back(command);
    }
    for (const auto& command : before)
        if (CmdUtils::ProcessCommand(command) != kSuccess) return;
}
