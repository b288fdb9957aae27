/*
 * Copies the error flag held by the command onto the tag of one page item, then announces the
 * change on the document's workspace. The other tag values and the placed counts are left alone.
 */
#include "TBSetPageItemErrorCmd.h"

#include "ITBPageItemData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBSetPageItemErrorCmd, kTBSetPageItemErrorCmdImpl)

void TBSetPageItemErrorCmd::Do()
{
    InterfacePtr<ITBSetPageItemErrorCmdData> data(this, IID_ITBSETPAGEITEMERRORCMDDATA);
    const UIDList& items = GetItemListReference();
    // The length is checked before the first item is fetched, so an empty list is never indexed.
    // Any other length than one ends in the failure branch.
    InterfacePtr<ITBPageItemData> tag(items.Length() == 1 ? items.GetRef(0) : UIDRef(), IID_ITBPAGEITEMDATA);
    if (!data || !tag) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    tag->SetError(data->GetError());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBSetPageItemErrorCmd::DoNotify()
{
    const UIDRef target = GetTargetUIDRef();
    InterfacePtr<IDocument> document(target.GetDataBase() ? target : UIDRef(), IID_IDOCUMENT);
    // A target without a database, or one that is no document, leaves no workspace and so sends no
    // message.
    InterfacePtr<ISubject> workspace(document ? document->GetDocWorkSpace() : UIDRef(), IID_ISUBJECT);
    if (workspace)
        workspace->ModelChange(kTBPageItemDataChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL,
                               static_cast<ICommand*>(this));
}
