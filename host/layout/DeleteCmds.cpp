// The delete commands: page items with clean-up hooks (0xF02), without (0xF03), and objects
// of any kind by UID (0x13F).

#include "LayoutStructure.h"
#include "PageItemDeleter.h"
#include "layout/IDeleteCleanup.h"
#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

bool AllPageItems(const UIDList& items)
{
    for (int32 i = 0; i < items.Length(); ++i)
        if (!LayoutStructure::IsPageItem(items.GetRef(i))) return false;
    return true;
}

// Objects a pre-delete command took away are no longer there to delete.
UIDList StillThere(const UIDList& items)
{
    UIDList there(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i)
        if (items.GetDataBase()->IsValidUID(items[i])) there.Append(items[i]);
    return there;
}

class DeleteCmd : public Command {
public:
    explicit DeleteCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        if (items.IsEmpty()) return;
        if (!items.GetDataBase() || !AllPageItems(items)) return Fail();
        const UIDList topMost = PageItemDeleter::GetTopMost(items);

        // Every item is asked while all of them are still there.
        std::vector<InterfacePtr<ICommand>> pre;
        std::vector<InterfacePtr<ICommand>> post;
        const UIDList all = PageItemDeleter::GetSubtrees(topMost);
        for (int32 i = 0; i < all.Length(); ++i) {
            InterfacePtr<IDeleteCleanup> cleanup(all.GetRef(i), IID_IDELETECLEANUP);
            if (!cleanup) continue;
            InterfacePtr<ICommand> before(cleanup->GetPreDeleteCommand(this, nullptr));
            InterfacePtr<ICommand> after(cleanup->GetPostDeleteCommand(this));
            if (before) pre.push_back(before);
            if (after) post.push_back(after);
        }
        for (const auto& command : pre)
            if (CmdUtils::ProcessCommand(command) != kSuccess) return;
        PageItemDeleter::Delete(StillThere(topMost));
        for (const auto& command : post)
            if (CmdUtils::ProcessCommand(command) != kSuccess) return;
    }
};

class DeletePageItemCmd : public Command {
public:
    explicit DeletePageItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        if (items.IsEmpty()) return;
        if (!items.GetDataBase() || !AllPageItems(items)) return Fail();
        PageItemDeleter::Delete(PageItemDeleter::GetTopMost(items));
    }
};

class DeleteUIDsCmd : public Command {
public:
    explicit DeleteUIDsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& objects = GetItemListReference();
        IDataBase* db = objects.GetDataBase();
        if (objects.IsEmpty()) return;
        if (!db) return Fail();
        UIDList inTrees(db);
        UIDList alone(db);
        for (int32 i = 0; i < objects.Length(); ++i) {
            const UIDRef object = objects.GetRef(i);
            if (!db->IsValidUID(object.GetUID())) continue;
            if (IsStructure(object)) return Fail();
            InterfacePtr<IPMUnknown> hierarchy(object, IID_IHIERARCHY);
            (hierarchy ? inTrees : alone).Append(object.GetUID());
        }
        PageItemDeleter::Delete(PageItemDeleter::GetTopMost(inTrees));
        for (int32 i = 0; i < alone.Length(); ++i) {
            if (!db->IsValidUID(alone[i])) continue;
            LayoutStructure::ForgetOverridesOf(db, alone[i]);
            db->DeleteUID(alone[i]);
        }
    }

private:
    // What the document is built of goes only with the commands made for it.
    static bool IsStructure(const UIDRef& object)
    {
        IDataBase* db = object.GetDataBase();
        const ClassID cls = db->GetClass(object.GetUID());
        return object.GetUID() == db->GetRootUID() || cls == kSpreadBoss || cls == kMasterPagesBoss ||
               cls == kSpreadLayerBoss || cls == kPageBoss || cls == kDocLayerBoss || cls == kDocWorkspaceBoss;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DeleteCmd, kDeleteCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeletePageItemCmd, kDeletePageItemCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteUIDsCmd, kDeleteUIDsCmdImpl)
