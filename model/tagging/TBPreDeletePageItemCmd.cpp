#include "TBPreDeletePageItemCmd.h"

#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDeleteCleanup.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_set>
#include <vector>

REGISTER_IMPLEMENTATION(TBPreDeletePageItemCmd, kTBPreDeletePageItemCmdImpl)

namespace {

// The item and every page item below it, each once, parents before their children. A damaged
// document may loop its hierarchy or nest it very deep: the walk keeps its own stack and
// passes over what it has seen.
void CollectSubtree(IDataBase* db, UID item, std::vector<UID>& out, std::unordered_set<uint32>& seen)
{
    std::vector<UID> pending{item};
    while (!pending.empty()) {
        const UID at = pending.back();
        pending.pop_back();
        if (!seen.insert(at.Get()).second) continue;
        out.push_back(at);
        InterfacePtr<IHierarchy> hierarchy(db, at, IID_IHIERARCHY);
        if (!hierarchy) continue;
        for (int32 i = hierarchy->GetChildCount() - 1; i >= 0; --i) pending.push_back(hierarchy->GetChildUID(i));
    }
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
    std::unordered_set<uint32> seen;
    for (int32 i = 0; i < items.Length(); ++i)
        if (db->IsValidUID(items[i])) CollectSubtree(db, items[i], all, seen);
    std::vector<InterfacePtr<ICommand>> before;
    for (UID uid : all) {
        InterfacePtr<IDeleteCleanup> cleanup(db, uid, IID_IDELETECLEANUP);
        InterfacePtr<ICommand> command(cleanup ? cleanup->GetPreDeleteCommand(this, nullptr) : nullptr);
        if (command) before.push_back(command);
    }
    for (const auto& command : before)
        if (CmdUtils::ProcessCommand(command) != kSuccess) return;
}
