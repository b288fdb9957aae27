#include "TBUIVersionsMoveDialogController.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionsMoveDialogObserver.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIVersionsMoveDialogController, kTBUIVersionsMoveDialogControllerImpl)

namespace {

constexpr WidgetID kMoveTargetVersion{0xa427e};
constexpr int32 kMoveEditableFields = 5;
constexpr ClassID kMoveProjectChanged{0x535a7};

// The first field the data source refused, and how many it refused.
struct MoveRefusals {
    PMString fRecord;
    PMString fField;
    int32 fCount = 0;
};

bool MoveWriteField(ITBProject* project, ITBRecord* record, const PMString& fieldName, const PMString& text,
                    bool skipKeys, MoveRefusals& refusals)
{
    ITBField* field = record->GetFieldByName(fieldName);
    if (!field) return false;
    if (skipKeys) {
        ITBFieldDefinition* definition = field->GetFieldDefinition();
        if (!definition || definition->IsKeyField()) return false;
    }
    if (project->UpdateFieldContent(record, field, text)) return true;
    if (refusals.fCount++ == 0) {
        refusals.fRecord = record->GetUniqueIdentifier();
        refusals.fField = fieldName;
    }
    return false;
}

}  // namespace

void TBUIVersionsMoveDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> versions(TBUIVersionsMoveDialogObserver::QueryFrontVersionData());
    if (!utils || !versions) return;
    K2Vector<PMString> header;
    versions->GetHeaderFieldNames(header);
    if (header.empty()) return;
    K2Vector<PMString> names;
    K2Vector<PMString> slots;
    if (!TBUIVersionsMoveDialogObserver::ReadMoveLists(this, names, slots) || names.empty() || slots.empty()) return;
    ITBProject* project = versions->GetDataSourceProject();
    const PMString target = TBUIUntranslated(utils->GetText(kMoveTargetVersion));
    const PMString versionField = versions->GetVersionField();
    MoveRefusals refusals;
    for (const PMString& version : names)
        for (const PMString& slot : slots) {
            TBRefCountedList<ITBRecord> records;
            versions->GetSlotRecords(VersionSlot(version, slot), records);
            if (records.Length() == 0 || !project) continue;
            if (slots.size() == 1)
                for (int32 k = 0; k < static_cast<int32>(header.size()) && k < kMoveEditableFields; ++k) {
                    const PMString text = TBUIUntranslated(utils->GetText(WidgetID(0xa4280 + 2 * k)));
                    for (int32 r = 0; r < records.Length(); ++r)
                        MoveWriteField(project, records.GetAt(r), header[k], text, true, refusals);
                }
            if (names.size() == 1)
                for (int32 r = 0; r < records.Length(); ++r)
                    MoveWriteField(project, records.GetAt(r), versionField, target, false, refusals);
        }
    // A slot moved in part is no silent success: the user is told which write was refused.
    if (refusals.fCount > 0) {
        PMString message = TBUIUntranslated(PMString("The field \""));
        message.Append(refusals.fField);
        message.Append(TBUIUntranslated(PMString("\" of the record \"")));
        message.Append(refusals.fRecord);
        message.Append(TBUIUntranslated(PMString("\" could not be changed; ")));
        message.AppendNumber(refusals.fCount);
        message.Append(TBUIUntranslated(PMString(refusals.fCount == 1 ? " change was refused." : " changes were refused.")));
        CAlert::ErrorAlert(message);
    }
    if (!project) return;
    project->CreateFormattedContentForCustomFields(kFalse, kFalse, kTrue, 257);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!manager) return;
    manager->ProjectChange(project, kMoveProjectChanged);
    versions->Process_RefreshInternalData();
}
