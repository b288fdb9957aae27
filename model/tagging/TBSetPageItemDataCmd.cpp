/*
 * Rewrites the tag of a single page item and keeps the placed counts in step with it. The old
 * placement is taken off while the tag still holds its old values, then the tag is overwritten,
 * then the new placement is added. Afterwards the document's workspace and the document itself are
 * told of the change.
 */
#include "TBSetPageItemDataCmd.h"

#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBPageItemTagCounts.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBSetPageItemDataCmd, kTBSetPageItemDataCmdImpl)

namespace {

bool16 IsTaggingAndTracking()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // Missing preferences count as off, so no placed count is touched then.
    return preferences && preferences->IsContentTagging() && preferences->IsContentTracking() ? kTrue : kFalse;
}

}  // namespace

TBSetPageItemDataCmd::TBSetPageItemDataCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBSetPageItemDataCmd::Do()
{
    InterfacePtr<ITBSetPageItemDataCmdData> data(this, IID_ITBSETPAGEITEMDATACMDDATA);
    const UIDList& items = GetItemListReference();
    if (!data || items.Length() != 1) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    const UIDRef item = items.GetRef(0);
    InterfacePtr<ITBPageItemData> tag(item, IID_ITBPAGEITEMDATA);
    if (!tag) {
        // An item that cannot carry a tag is no failure: the command succeeds and changes nothing.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    Utils<ITBUtils> utilities;
    PMString oldCommand;
    // Read before the setters run, because the removal below must name the command the item had
    // until now.
    utilities->GetComputedFieldCommand(item, oldCommand);
    InterfacePtr<ITBSetPageItemErrorCmdData> error(this, IID_ITBSETPAGEITEMERRORCMDDATA);
    IDataBase* db = items.GetDataBase();
    // Decided once for both halves, so a removal and its matching addition follow the same
    // setting.
    const bool16 counting = data->GetUpdatePlacedCounts() && IsTaggingAndTracking();

    // The old type decides the removal and the new type the addition. A field frame turned into
    // another type only loses a placement, the reverse only gains one, and a field frame retagged
    // as a field frame does both.
    if (counting && tag->GetType() == ITBPageItemData::kFieldFrame)
        TBPageItemTagCounts::Move(db, kFalse, tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(),
                                  &oldCommand, kTrue);
    tag->SetProjectName(data->GetProjectName());
    tag->SetUniqueIdentifier(data->GetUniqueIdentifier());
    tag->SetFieldName(data->GetFieldName());
    tag->SetType(data->GetType());
    tag->SetSpiderImport(data->GetSpiderImport());
    utilities->SetComputedFieldCommand(item, data->GetComputedFieldCommand());
    // Without an error value set on the command, the item keeps the error flag it had.
    if (error && error->IsDataSet()) tag->SetError(error->GetError());
    if (counting && data->GetType() == ITBPageItemData::kFieldFrame)
        TBPageItemTagCounts::Move(db, kTrue, data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(),
                                  &data->GetComputedFieldCommand(), kTrue);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBSetPageItemDataCmd::DoNotify()
{
    const UIDRef target = GetTargetUIDRef();
    if (!target.GetDataBase() || target.GetUID() == kInvalidUID) return;
    InterfacePtr<IDocument> document(target, IID_IDOCUMENT);
    if (!document) return;
    InterfacePtr<ISubject> workspace(document->GetDocWorkSpace(), IID_ISUBJECT);
    if (!workspace) return;
    auto* changedBy = static_cast<ICommand*>(this);
    workspace->ModelChange(kTBPageItemDataChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL, changedBy);
    // The same message goes out a second time on the document's own subject under another
    // protocol, for observers attached there instead of to the workspace.
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTBPageItemDataChangedMessage, IID_ITBPAGEITEMDATA, changedBy);
}
