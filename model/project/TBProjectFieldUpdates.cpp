// Changes made to a project's fields from outside its synchronisation: one field's content,
// a custom field's name, and the view updates they leave waiting.

#include "TBProject.h"

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

// Applies single changes to a loaded project: a user's edit of one field, a new name for a custom
// field, and the view updates collected in fPendingViewUpdates. The edit changes only the record's
// field, while the rename goes through the definitions and the views and is saved at once.
// FlushPendingUpdates hands the collected flags to the views that show this project.
bool16 TBProject::UpdateFieldContent(ITBRecord* record, ITBField* field, const PMString& content)
{
    if (!record || !field) return kFalse;
    // Asked before the refusals below: unchanged content counts as success even in a key field,
    // and the field is not marked as edited by the user.
    if (field->GetContent() == content) return kTrue;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    // Records are matched by key when synchronising, so an edited key would cut the record off
    // from its counterpart in the source.
    if (!definition || definition->IsKeyField()) return kFalse;
    // A custom field that computes its content would overwrite the edit at its next build.
    if (definition->IsCustomField() && !definition->GetCustomFieldContent().IsEmpty()) return kFalse;
    field->SetContent(content, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    RemoveTemporaryTabularData(record, field);
    return kTrue;
}

// Returns 0 when renamed or when both names are equal, 1 when refused, and otherwise the code from
// Save. Only custom fields can be renamed, and the new name must not be in use.
int32 TBProject::RenameCustomField(PMString& oldName, PMString& newName)
{
    if (oldName == newName) return 0;
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !definitions) return 1;
    ITBFieldDefinition* definition = definitions->GetByName(oldName);
    if (!definition || !definition->IsCustomField()) return 1;
    if (definitions->GetByName(newName)) return 1;
    definition->SetName(newName);
    definitions->SetDirty(kTrue, kFalse);
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) throw TBError(__FILE__, __LINE__);
    // Views know the field by name as well, so each is told both names.
    for (int32 i = 0; i < utils->CountDSVs(); ++i) {
        InterfacePtr<ITBDSVUtils> view(utils->GetNthDSV(i), IID_ITBDSVUTILS);
        if (view) view->RenameField(oldName, newName);
    }
    PMString message;
    const int32 saved = Save(eFieldDefinitions | 0x80, message, kFalse);
    if (saved != 0) {
        if (!message.IsEmpty()) CAlert::ErrorAlert(message);
        return saved;
    }
    // Reached only after a successful save.
    utils->RedrawDSVs(0x20);
    return 0;
}

void TBProject::FlushPendingUpdates()
{
    ClearRelatedRecordsCache();
    // Leaving here, or for want of a view list, keeps fPendingViewUpdates for a later call; the
    // related records cache is cleared in any case.
    if (!IsLoaded()) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!views) return;
    const int32 pending = fPendingViewUpdates;
    // Cleared first: a view that asks for more while it updates gets another run.
    fPendingViewUpdates = 0;
    if (!pending) return;
    for (int32 i = 0; i < views->Length(); ++i) {
        const UIDRef view = views->GetByIndex(i);
        InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
        // The list holds views of other projects too; they are told apart by project name.
        if (!data || data->GetProjectName() != fName) continue;
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        if (utils) utils->DoUpdates(pending);
    }
}
