// The panel menu's entries on records and single field values: update flags, deleted records,
// editing in place, marking as changed by the user, paste and copy.

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIRightMouseMenuContext.h"
#include "TBProjectProductField.h"
#include "TBRefCountedList.h"
#include "TBUIRightClickMenuActions.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/IClipboardController.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/CAlert.h"

#include <boost/shared_ptr.hpp>

namespace {

// Returns an empty pointer when the view reference has no database, so callers test the pointer
// and not the reference.
InterfacePtr<ITBDSVUtils> RightClickRecordUtils(ITBUIRightMouseMenuContext* context)
{
    const UIDRef view = context->GetViewRef();
    return view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS) : InterfacePtr<ITBDSVUtils>();
}

// The session's clipboard.
InterfacePtr<IClipboardController> RightClickClipboard()
{
    ISession* session = GetExecutionContextSession();
    return session ? InterfacePtr<IClipboardController>(session, IID_ICLIPBOARDCONTROLLER)
                   : InterfacePtr<IClipboardController>();
}

// What a copied field puts on the clipboard: a custom field that withholds its formatted
// content gives its raw content.
PMString RightClickCopiedText(ITBField* field)
{
    // The field must not be null. The raw content is used only when both conditions hold; an
    // erroneous field that is not a custom one still gives its formatted content.
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition && definition->IsCustomField() && field->IsErroneous()) return field->GetContent();
    return field->GetFormattedContent();
}

}  // namespace

void TBUIRightClickMenuActions::ClearUpdateFlag(ITBUIRightMouseMenuContext* context, bool restore)
{
    InterfacePtr<ITBProjectUtils> utils(context->GetProject(), IID_ITBPROJECTUTILS);
    // Both calls work on the records selected in the view, not on the one clicked, so the view is
    // needed as well as the project.
    if (!utils || !context->GetViewRef().GetDataBase()) return;
    if (restore)
        utils->UndoClearUpdateFlagOnSelected(context->GetViewRef());
    else
        utils->ClearUpdateFlagOnSelected(context->GetViewRef());
}

void TBUIRightClickMenuActions::PurgeDeleted(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickRecordUtils(context));
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    // Each lookup depends on the one before, so a single test of the last pointer covers the
    // utilities and the project as well.
    InterfacePtr<ITBRecordList> selected(project ? utils->QuerySelectedRecords() : nullptr);
    if (!selected) return;
    TBRefCountedList<ITBRecord> records;
    // The whole selection is handed over, without a test here for which records are deleted. The
    // list counts references, which keeps the records alive while the project purges them.
    for (ITBRecord* record : *selected)
        if (record) records.Append(record);
    project->PurgeDeletedRecords(records);
}

void TBUIRightClickMenuActions::EditFieldContent(ITBUIRightMouseMenuContext* context)
{
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs) return;
    const std::vector<TBProjectProductField>& collected = context->GetSelectedFields();
    // Without a collected selection the clicked field is edited alone, and only if project, record
    // and field are all known.
    if (collected.empty()) {
        if (context->GetProject() && context->GetRecord() && context->GetField())
            dialogs->EditFieldContent(context->GetProject(), context->GetRecord(), context->GetField());
        return;
    }
    // The dialog works on copies: the context's list is replaced by the next menu.
    std::vector<TBProjectProductField> fields(collected);
    K2Vector<TBProjectProductField*> pointers;
    // The pointers refer to elements of the local vector, so it must not grow after this loop, and
    // they are valid only until this method returns.
    for (TBProjectProductField& field : fields) pointers.push_back(&field);
    dialogs->EditFieldContents(pointers);
}

void TBUIRightClickMenuActions::MarkUpdatedByUser(ITBUIRightMouseMenuContext* context)
{
    // Refreshes the context's list from the current selection. It has to come before the copy in
    // the next statement, which would otherwise take an older list.
    context->CollectSelectedFields();
    const std::vector<TBProjectProductField> fields(context->GetSelectedFields());
    if (fields.empty()) return;
    for (const TBProjectProductField& entry : fields) {
        ITBField* field = entry.GetField();
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        // Key fields are never marked, and fields already marked are not set again. Entries
        // without a field or definition are passed over.
        if (definition && !definition->IsKeyField() && !field->UpdatedByUser()) field->SetUpdatedByUser(kTrue);
    }
    // The first entry's project stands for the whole list: it is the one saved and the one whose
    // panels are redrawn.
    ITBProject* project = fields.front().GetProject();
    if (!project) return;
    PMString message;
    // A result other than 0 is a failure. It is reported only if Save supplied a message, and the
    // panels are then not redrawn.
    if (project->Save(40, message, kFalse) != 0) {
        if (!message.IsEmpty()) CAlert::ErrorAlert(message);
        return;
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (utils) utils->RedrawDSVs(32);
}

void TBUIRightClickMenuActions::Paste(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickRecordUtils(context));
    if (utils) utils->PasteSelection();
}

bool TBUIRightClickMenuActions::CopyText(const PMString& text)
{
    InterfacePtr<IClipboardController> clipboard(RightClickClipboard());
    if (!clipboard) return false;
    // Opens a text copy that must be closed by EndTextCopy on every path from here on, including
    // those where the insertion cannot be made.
    const UIDRef scrap = clipboard->BeginTextCopy();
    InterfacePtr<ITextModelCmds> edits(scrap.GetDataBase() ? InterfacePtr<ITextModelCmds>(scrap, IID_ITEXTMODELCMDS)
                                                           : InterfacePtr<ITextModelCmds>());
    InterfacePtr<ICommand> insert(edits ? edits->InsertCmd(0, boost::shared_ptr<WideString>(new WideString(text)))
                                        : nullptr);
    const bool done = insert && CmdUtils::ProcessCommand(insert) == kSuccess;
    // The order matters: EndTextCopy is on the left so that it runs even when done is false. With
    // the operands swapped, a failed insertion would leave the copy open.
    return clipboard->EndTextCopy(done ? kTrue : kFalse) == kSuccess && done;
}

void TBUIRightClickMenuActions::Copy(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBDSVUtils> utils(RightClickRecordUtils(context));
    if (!utils) {
        // Without view utilities there is no selection to ask about, so only the clicked field can
        // be copied.
        if (ITBField* field = context->GetField()) CopyText(field->GetFormattedContent());
        return;
    }
    InterfacePtr<ITBProductGroupWrapper> wrapper(utils->QueryProductGroupWrapper(0));
    if (!wrapper) return;
    // Exactly one selected field is copied as plain text. Any other count goes on to the table
    // below.
    if (utils->GetNumberOfSelectedFields(wrapper) == 1) {
        TBProjectProductField single;
        // The text goes through RightClickCopiedText, so a custom field in error still puts its
        // raw content on the clipboard.
        if (utils->GetSingleSelectedField(single) && single.GetField()) CopyText(RightClickCopiedText(single.GetField()));
        return;
    }
    InterfacePtr<IClipboardController> clipboard(RightClickClipboard());
    if (!clipboard) return;
    const UIDRef scrap = clipboard->BeginTextCopy();
    InterfacePtr<ITextModel> story(scrap.GetDataBase() ? InterfacePtr<ITextModel>(scrap, IID_ITEXTMODEL)
                                                       : InterfacePtr<ITextModel>());
    Utils<ITBTableUtils> tables;
    // The table goes in at the start of the empty story, and 0 means success. A missing story or
    // table utility gives false, and the copy is then closed as failed.
    const bool done = story && tables && tables->InsertTableInClipboard(story, RangeData(0, 0), wrapper) == 0;
    clipboard->EndTextCopy(done ? kTrue : kFalse);
}
