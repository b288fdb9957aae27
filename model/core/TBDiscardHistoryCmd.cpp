#include "TBDiscardHistoryCmd.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

void DiscardHistoryOf(IDataBase* db)
{
    if (!db) return;
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    if (!document) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ICommandHistory> history(session, IID_ICOMMANDHISTORY);
    if (!history) return;
    history->DiscardHistory(UIDRef(db, db->GetRootUID()));
}

}  // namespace

REGISTER_IMPLEMENTATION(TBDiscardHistoryCmd, kTBDiscardHistoryCmdImpl)

TBDiscardHistoryCmd::TBDiscardHistoryCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

TBDiscardHistoryCmd::~TBDiscardHistoryCmd() = default;

void TBDiscardHistoryCmd::Do()
{
    DiscardHistoryOf(GetItemList()->GetDataBase());
    // Nothing to discard is no failure.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
