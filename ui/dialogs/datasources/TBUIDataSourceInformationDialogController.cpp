/*
 * The dialog is filled once, at initialisation, by reading the project and the interfaces queried
 * from it and writing each fact into its own widget as untranslated text. An absent interface
 * yields an empty text, a zero count or an empty list in place of an error. Nothing is written
 * back to the project.
 */
#include "TBUIDataSourceInformationDialogController.h"

#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBUIUtils.h"
#include "TBUIDialogProject.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIDataSourceInformationDialogController, kTBUIDataSourceInformationDialogControllerImpl)

namespace {

PMString InformationText(const std::string& text)
{
    // Names come from the user's data, so they are marked untranslated: one that happens to equal
    // a string key must still show as it is.
    return TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
}

std::string InformationJoined(const K2Vector<PMString>& names)
{
    std::string joined;
    // The separator depends on what is joined so far: "id" and "sku" give "id, sku", while an
    // empty first name adds no leading comma. No names give an empty text, which the callers show
    // as "none".
    for (const PMString& name : names) joined += (joined.empty() ? "" : ", ") + name.GetUTF8String();
    return joined;
}

}  // namespace

void TBUIDataSourceInformationDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    if (!utils || !project) return;
    const auto show = [&utils](const WidgetID& id, const std::string& text) {
        utils->SetUntranslatedText(id, InformationText(text), kTrue);
    };
    show(kTBUIDataSourceInfoNameWidgetID, project->GetProjectName().GetUTF8String());
    PMString kind;
    project->GetProviderName(kind);
    show(kTBUIDataSourceInfoKindWidgetID, kind.GetUTF8String());
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    // Without a provider the widget is still written, with an empty text.
    show(kTBUIDataSourceInfoSpecifierWidgetID, provider ? provider->GetSpecifier().GetUTF8String() : std::string());
    K2Vector<PMString> keys;
    project->GetKeyFieldNames(keys);
    show(kTBUIDataSourceInfoKeysWidgetID, keys.empty() ? "none" : InformationJoined(keys));
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    const int32 count = records ? records->Length() : 0;
    // With 120 records of which 15 are placed, the text reads "120, 15 in the document". The
    // second number comes from the project itself, so it does not depend on the record list.
    show(kTBUIDataSourceInfoRecordsWidgetID,
         std::to_string(count) + ", " + std::to_string(project->CountRecordsOnDocument()) + " in the document");
    K2Vector<PMString> panels;
    project->GetDSVNames(panels);
    show(kTBUIDataSourceInfoPanelsWidgetID, panels.empty() ? "none" : InformationJoined(panels));
    // The count decides, not the time: the time is asked for only once there has been a
    // synchronisation.
    show(kTBUIDataSourceInfoSynchronisedWidgetID, project->GetSynchroniseCount() == 0
                                                      ? std::string("never")
                                                      : project->GetLastSynchroniseTimeAsString().GetUTF8String());

    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // Cleared before the definitions are tested, so a project without them shows an empty list and
    // a repeated initialisation does not double the rows.
    utils->ClearList(kTBUIDataSourceInfoFieldsWidgetID);
    if (!definitions) return;
    K2Vector<PMString> fields;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        // Skipped entries leave no gap, so a row's place in the list can differ from the
        // definition's index.
        if (!definition) continue;
        std::string line = definition->GetName().GetUTF8String();
        // The marks are independent; a field that is both reads "sku (key) (custom)".
        if (definition->IsKeyField()) line += " (key)";
        if (definition->IsCustomField()) line += " (custom)";
        fields.push_back(InformationText(line));
    }
    utils->AddStrings(kTBUIDataSourceInfoFieldsWidgetID, fields, kFalse);
}
