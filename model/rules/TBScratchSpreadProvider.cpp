/*
 * Supplies a temporary master spread in a document, created in the constructor or on first request
 * and deleted again by the destructor. `fScratchSpread` links the steps: kInvalidUID means there
 * is none to hand out or delete. The UID is thus usable only while the provider lives, and the
 * database must outlive the provider.
 */
#include "TBScratchSpreadProvider.h"

#include "TBError.h"

#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IMasterSpreadList.h"
#include "layout/INewMasterSpreadCmdData.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

PMString Plain(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

}  // namespace

TBScratchSpreadProvider::TBScratchSpreadProvider(IDataBase* db, bool16 createNow) : fDataBase(db)
{
    if (createNow) CreateScratchSpread();
}

TBScratchSpreadProvider::~TBScratchSpreadProvider()
{
    if (fScratchSpread == kInvalidUID || !fDataBase) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteSpreadCmdBoss, UIDList(UIDRef(fDataBase, fScratchSpread))));
    // A destructor can't return the failure, and a global error left set would make later commands
    // fail, so it is cleared.
    if (command && CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Throws when the database, master list, command or its data is missing, but returns quietly when
// the command itself fails.
void TBScratchSpreadProvider::CreateScratchSpread()
{
    if (!fDataBase) throw TBError(__FILE__, __LINE__);
    const UIDRef document(fDataBase, fDataBase->GetRootUID());
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    if (!masters) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewMasterSpreadCmdBoss));
    if (!command) throw TBError(__FILE__, __LINE__);
    InterfacePtr<INewMasterSpreadCmdData> data(command, IID_INEWMASTERSPREADCMDDATA);
    if (!data) throw TBError(__FILE__, __LINE__);
    data->Set(document, 1, -1, -1, Plain("QX"), Plain("SnippetImport"), 0);
    if (InterfacePtr<IBoolData> show(command, IID_IBOOLDATA); show) show->Set(kFalse);
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        // `fScratchSpread` stays invalid here, so the next GetScratchSpreadUID tries again.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    if (!command->GetItemListReference().IsEmpty()) fScratchSpread = command->GetItemListReference()[0];
}

UID TBScratchSpreadProvider::GetScratchSpreadUID()
{
    if (fScratchSpread == kInvalidUID) CreateScratchSpread();
    return fScratchSpread;
}

// Can carry kInvalidUID after a failed creation, so callers need to check the UID.
UIDRef TBScratchSpreadProvider::GetScratchSpreadUIDRef() { return UIDRef(fDataBase, GetScratchSpreadUID()); }
