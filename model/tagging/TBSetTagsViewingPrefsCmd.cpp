/*
 * Copies the display option from the command to a document's workspace and tells that workspace's
 * observers. The item list names the document, and the target lookup turns it into the workspace,
 * so applying and notifying both work on the same object.
 */
#include "TBSetTagsViewingPrefsCmd.h"

#include "ITBDisplayTagsData.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBSetTagsViewingPrefsCmd, kTBSetTagsViewingPrefsCmdImpl)

TBSetTagsViewingPrefsCmd::TBSetTagsViewingPrefsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

UIDRef TBSetTagsViewingPrefsCmd::GetTargetUIDRef() const
{
    const UIDList& items = GetItemListReference();
    // Checked in this order so that the first item is fetched only from a list that has one.
    if (items.IsEmpty() || !items.GetDataBase() || items.GetRef(0).GetUID() == kInvalidUID) return UIDRef();
    InterfacePtr<IDocument> document(items.GetRef(0), IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef();
}

void TBSetTagsViewingPrefsCmd::GetName(PMString& name)
{
    InterfacePtr<ITBDisplayTagsData> data(this, IID_ITBDISPLAYTAGSDATA);
    // Without option data the caller's name stays as it was.
    if (!data) return;
    // Any value other than kMarkersShown takes the hide name.
    name = PMString(data->Get() == ITBDisplayTagsData::kMarkersShown ? "0x53500kTBShowMarkersMenuNameKey"
                                                                     : "0x53500kTBHideMarkersMenuNameKey");
}

void TBSetTagsViewingPrefsCmd::Do()
{
    InterfacePtr<ITBDisplayTagsData> data(this, IID_ITBDISPLAYTAGSDATA);
    const UIDRef target = GetTargetUIDRef();
    // The option is stored under the same interface on both bosses: data is the command's request,
    // shown is the workspace's current state.
    InterfacePtr<ITBDisplayTagsData> shown(target.GetDataBase() ? target : UIDRef(), IID_ITBDISPLAYTAGSDATA);
    if (!data || !shown) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    shown->Set(data->Get());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBSetTagsViewingPrefsCmd::DoNotify()
{
    const UIDRef target = GetTargetUIDRef();
    InterfacePtr<ISubject> subject(target.GetDataBase() ? target : UIDRef(), IID_ISUBJECT);
    if (subject)
        subject->ModelChange(kTBTagsViewingChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL, static_cast<ICommand*>(this));
}
