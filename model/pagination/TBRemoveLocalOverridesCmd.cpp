// Removes chosen local overrides of master items from a page, so that the master items show
// there again, and (unless told to keep them) deletes the page's override items. One undo
// step brings back both the list entries and the items.

#include "ITBCommands.h"
#include "TBID.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IMasterOverrideList.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace {

class TBRemoveLocalOverridesCmd : public Command {
public:
    explicit TBRemoveLocalOverridesCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }

protected:
    PMString CreateName() override { return PMString("0x53500kTBRemoveLocalOverridesCmdKey"); }

    void Do() override
    {
        InterfacePtr<IMasterOverrideList> pairs(this, IID_IMASTEROVERRIDELIST);
        InterfacePtr<IBoolData> keepItems(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IMasterOverrideList> page(
            db && !items.IsEmpty() ? InterfacePtr<IMasterOverrideList>(db, items.At(0), IID_IMASTEROVERRIDELIST)
                                   : InterfacePtr<IMasterOverrideList>());
        if (!pairs || !keepItems || !page) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        UIDList doomed(db);
        for (int32 i = 0; i < pairs->GetOverrideCount(); ++i) {
            UID master, item;
            pairs->GetNthOverride(i, &master, &item);
            // Only the page's own item for that master goes: deleting another pair's item
            // would leave that pair naming an item no longer there.
            if (page->IsOverridden(master) && item.IsValid() && page->GetOverrideItem(master) == item)
                doomed.Append(item);
            page->RemoveOverride(master);
        }
        if (!keepItems->Get() && !doomed.IsEmpty()) {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(doomed) : nullptr);
            if (!remove) {
                ErrorUtils::PMSetGlobalErrorCode(kFailure);
                return;
            }
            if (const ErrorCode code = commands->ProcessCommand(remove); code != kSuccess) {
                // The failure reverts this command as a whole: no entry is lost without its item.
                ErrorUtils::PMSetGlobalErrorCode(code);
                return;
            }
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (!db) return;
        InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
        if (!document || document->GetDocWorkSpace().GetUID() == kInvalidUID) return;
        InterfacePtr<ISubject> workspace(document->GetDocWorkSpace(), IID_ISUBJECT);
        if (workspace)
            workspace->ModelChange(kTBPageItemDataChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL,
                                   static_cast<ICommand*>(this));
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRemoveLocalOverridesCmd, kTBRemoveLocalOverridesCmdImpl)
