#include "TBUIFieldDefinitionActions.h"

#include "TBRefCountedPtr.h"
#include "TBUIActionComponent.h"
#include "TBUIBrowserScriptActions.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLogFile.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBUIDialogs.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "drawing/StringUtils.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"

#include <memory>
#include <string>

namespace {

PMString FieldDefinitionActionsLiteral(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

void FieldDefinitionActionsLoad(const TBUIActionComponent& component)
{
    SDKFileOpenChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBLoadFieldDefinitionDlogKey"));
    chooser.AddAllFiles();
    chooser.ShowDialog();
    if (chooser.IsChosen()) TBUIFieldDefinitionActions::ImportFieldDefinitions(component, chooser.GetIDFile());
}

void FieldDefinitionActionsSave(const TBUIActionComponent& component)
{
    SDKFileSaveChooser chooser;
    chooser.SetTitle(PMString("0x53500kTBSaveFieldDefinitionDlogKey"));
    // Type and creator 'fdef' and 'tbvq'.
    chooser.AddFilter(0x66646566, 0x74627671, PMString("fdef", PMString::kDontTranslateDuringCall),
                      PMString("0x53500kTBFieldDefinitionFileTypeKey"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    if (!utils || utils->SaveFieldDefinitions(chooser.GetIDFile())) return;
    PMString message("0x53500kTBFieldDefinitionsNotSavedKey");
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, FieldDefinitionActionsLiteral(chooser.GetPath().GetUTF8String()));
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

// The field definitions of another workspace data source, named in the data source dialog,
// loaded into the panel's.
void FieldDefinitionActionsCopyFromDataSource(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    Utils<ITBUIDialogs> dialogs;
    if (!project || !dialogs) return;
    PMString name = project->GetProjectName();
    if (dialogs->AskForDataSourceName(name) != 0) return;
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils || !manager) return;
    IDFile fields;
    manager->GetPathToFile(name, ITBProjectManager::eFieldsFile, nullptr, &fields);
    if (!fields.IsEmpty()) TBUIFieldDefinitionActions::ImportFieldDefinitions(component, fields);
}

}  // namespace

void TBUIFieldDefinitionActions::ImportFieldDefinitions(const TBUIActionComponent& component, const IDFile& file)
{
    InterfacePtr<ITBProjectUtils> utils(component.QueryCurrentPanelProjectUtils());
    int32 count = 0;
    if (!utils || !utils->LoadFieldDefinitions(file, count)) return;
    if (count < 1) {
        CAlert::InformationAlert(PMString("0x53500kTBFieldDefintionImportNoFieldsImportedKey"));
        return;
    }
    if (count == 1) {
        CAlert::InformationAlert(PMString("0x53500kTBFieldDefintionImportOneFieldImportedKey"));
        return;
    }
    PMString text("0x53500kTBFieldDefinitionImportCountKey");
    text.Translate();
    std::string shown = text.GetUTF8String();
    if (const size_t at = shown.find("^1"); at != std::string::npos) shown.replace(at, 2, std::to_string(count));
    CAlert::InformationAlert(FieldDefinitionActionsLiteral(shown));
}

void TBUIFieldDefinitionActions::NewCustomField(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBClassFactory> factory;
    Utils<ITBUIDialogs> dialogs;
    if (!project || !definitions || !factory || !dialogs) return;
    // A new definition has no reference yet: the holder takes the first, and its end frees it.
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    if (!definition) return;
    definition->SetType(static_cast<ITBFieldDefinition::eFieldType>(1));
    definition->SetIsCustomField(kTrue);
    if (dialogs->ShowFieldOptionsDialog(project, definitions, definition.get(), {}, 0, 0) != kSuccess) return;
    // A name already taken would make a second field of that name.
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records || definitions->GetByName(definition->GetName())) return;
    if (project->AddCustomField(definition.get(), definitions, records) == 0) project->CustomFieldsAddedOrRemoved();
}

void TBUIFieldDefinitionActions::WriteCommandDocumentation()
{
    Utils<ITBUtils> utils;
    Utils<ITBClassFactory> factory;
    if (!utils || !factory) return;
    ITBUtils::StringList names, descriptions, parameters, examples;
    utils->GetAvailableFunctionList(names, descriptions, parameters, examples, 1);
    const std::unique_ptr<ITBLogFile> report(factory->NewLogFile(FieldDefinitionActionsLiteral("Commands")));
    if (!report) return;
    report->NewEntry(nullptr);
    auto untranslated = [](const ITBUtils::StringList& list, size_t i) {
        PMString text = i < list.size() ? list[i] : PMString();
        text.SetTranslatable(kFalse);
        return text;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        report->NewEntry(nullptr);
        report->AppendToEntry("Command", untranslated(names, i));
        report->AppendToEntry("Description", untranslated(descriptions, i));
        report->AppendToEntry("Parameters", untranslated(parameters, i));
        report->AppendToEntry("Example", untranslated(examples, i));
    }
    if (report->WriteToWorkspaceReportsFolder(FieldDefinitionActionsLiteral("Commands.xml"))) report->OpenInBrowser();
}

PMString TBUIFieldDefinitionActions::DocumentationURL(const PMString& path)
{
    std::string url = "file://" + path.GetUTF8String();
    for (size_t at = url.find('?'); at != std::string::npos; at = url.find('?', at + 3)) url.replace(at, 1, "%3F");
    return FieldDefinitionActionsLiteral(url);
}

void TBUIFieldDefinitionActions::OpenScriptingDocumentation()
{
    Utils<ITBUtils> utils;
    PMString path;
    if (!utils || !utils->ExpandScriptDocumentationProcess(path)) return;
    TBUIBrowserScriptActions::OpenURLInBrowser(DocumentationURL(path));
}

bool TBUIFieldDefinitionActions::Perform(TBUIActionComponent& component, ActionID action)
{
    switch (action.Get()) {
        case 0x8ccb5:
            FieldDefinitionActionsLoad(component);
            return true;
        case 0x8ccb6:
            FieldDefinitionActionsSave(component);
            return true;
        case 0x146c0c:
            NewCustomField(component);
            return true;
        case 0x146cf2:
            FieldDefinitionActionsCopyFromDataSource(component);
            return true;
        case 0x146c5d:
            WriteCommandDocumentation();
            return true;
        case 0x146ca7:
            OpenScriptingDocumentation();
            return true;
        default:
            return false;
    }
}
