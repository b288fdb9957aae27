#include "TBUIDynamicPresetsActionComponent.h"

#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUtils.h"
#include "TBProjectRecordHelper.h"
#include "TBUIID.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"

#include <algorithm>
#include <filesystem>

REGISTER_IMPLEMENTATION(TBUIDynamicPresetsActionComponent, kTBUIDynamicPresetsActionComponentImpl)

namespace {

constexpr uint32 kPresetsActionNothing = 0x8ccd0;
constexpr uint32 kPresetsActionDelete = 0x8ccd4;
constexpr uint32 kPresetsActionSave = 0x8ccd8;
constexpr uint32 kPresetsActionLoadFile = 0x8cce4;
constexpr uint32 kPresetsActionSaveDefinitions = 0x8cce5;
constexpr uint32 kPresetsActionImport = 0x146cf3;

bool PresetsActionIsFixed(uint32 id)
{
    for (uint32 fixed : {kPresetsActionNothing, kPresetsActionDelete, kPresetsActionSave, kPresetsActionLoadFile,
                         kPresetsActionSaveDefinitions, kPresetsActionImport})
        if (id == fixed) return true;
    return false;
}

InterfacePtr<IActionManager> PresetsActionManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IActionManager>(application, IID_IACTIONMANAGER);
}

// `key` translated, every "~1" replaced by `value`.
PMString PresetsActionText(const char* key, const PMString& value)
{
    PMString text(key);
    text.Translate();
    const PMString marker("~1", PMString::kDontTranslateDuringCall);
    for (int32 at = text.IndexOfString(marker); at >= 0; at = text.IndexOfString(marker, at + value.CharCount())) {
        text.Remove(at, 2);
        text.Insert(value, at);
    }
    text.SetTranslatable(kFalse);
    return text;
}

bool PresetsActionFolderExists(const PMString& path)
{
    if (path.IsEmpty()) return false;
    Utils<ITBUtils> utils;
    IDFile folder;
    if (utils) utils->PMStringToIDFile(path, folder);
    std::error_code error;
    return !folder.IsEmpty() && std::filesystem::is_directory(folder.GetPath(), error);
}

}  // namespace

void TBUIDynamicPresetsActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                           IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<IActionManager> actions = PresetsActionManager();
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    if (!actions || !project) return;
    const UIDRef view = panelMenus->GetPanelDSVRef(widget);
    for (int32 n = 0; n < states->Length(); ++n) {
        const ActionID action = states->GetNthAction(n);
        if (PresetsActionIsFixed(action.Get())) {
            states->SetNthActionState(n, kEnabledAction);
            continue;
        }
        const bool matches = project->CompareView(view, actions->GetActionName(action)) != kFalse;
        states->SetNthActionState(n, matches ? kEnabledAction | kSelectedAction : kEnabledAction);
    }
}

void TBUIDynamicPresetsActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    if (!panelMenus) return;
    const UIDRef view = panelMenus->GetPanelDSVRef(widget);
    Utils<ITBUIDialogs> dialogs;
    switch (action.Get()) {
        case kPresetsActionNothing:
            return;
        case kPresetsActionDelete:
            if (dialogs) dialogs->ShowDeletePresetDialog(view);
            return;
        case kPresetsActionSave:
        case kPresetsActionSaveDefinitions:
            if (dialogs) dialogs->ShowViewDialog(view, action.Get() == kPresetsActionSaveDefinitions ? 1 : 0);
            return;
        default:
            break;
    }
    InterfacePtr<ITBProject> project(panelMenus->QueryProject(widget));
    if (!project) return;
    if (action.Get() == kPresetsActionLoadFile) {
        LoadViewFile(project.get(), widget);
        return;
    }
    if (action.Get() == kPresetsActionImport) {
        ImportPresets(project.get());
        return;
    }
    // The item stands for the preset at its place in the list, whatever its text shows.
    K2Vector<PMString> presets;
    project->GetListOfPresets(presets);
    const uint32 index = action.Get() - kTBUIFirstPresetAction.Get();
    if (action.Get() < kTBUIFirstPresetAction.Get() || index >= presets.size()) return;
    PMString message;
    // The command reports its own failure.
    project->ProcessLoadConfigurationCommand(view, presets[index], message);
}

void TBUIDynamicPresetsActionComponent::LoadViewFile(ITBProject* project, IPMUnknown* widget) const
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    SDKFileOpenChooser chooser;
    chooser.AddAllFiles();
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    PMString message;
    if (project->LoadView(panelMenus->GetPanelDSVRef(widget), chooser.GetIDFile(), message, kTrue) != 0) {
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
}

void TBUIDynamicPresetsActionComponent::ImportPresets(ITBProject* project)
{
    Utils<ITBUIDialogs> dialogs;
    Utils<ITBFileUtils> files;
    Utils<ITBUtils> utils;
    if (!project || !dialogs || !files || !utils) return;
    PMString name = project->GetProjectName();
    if (dialogs->AskForDataSourceName(name) != 0 || name.IsEmpty()) return;

    int32 copied = 0;
    TBProjectRecordHelper source;
    if (source.Initialise(name) && source.GetProject()) {
        const PMString from = source.GetProject()->GetPresetsFolderLocation();
        const PMString to = project->GetPresetsFolderLocation();
        IDFile folder;
        utils->PMStringToIDFile(from, folder);
        K2Vector<PMString> names;
        if (!to.IsEmpty() && PresetsActionFolderExists(from) && files->GetFileList(folder, names, kFalse)) {
            bool16 applyToAll = kFalse;
            int16 answer = 0;
            for (const PMString& file : names) {
                PMString sourcePath = from;
                PMString targetPath = to;
                files->BuildPath(file, sourcePath, kTrue);
                files->BuildPath(file, targetPath, kTrue);
                const bool exists = utils->FileExists(targetPath) != kFalse;
                if (exists) {
                    if (!applyToAll)
                        answer = CAlert::ModalAlertWithApplyToAll(
                            PresetsActionText("0x53500kTBConfigurationImportOverwriteStringKey", file),
                            PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon, applyToAll);
                    if (answer == 2) continue;
                }
                // The user said to replace an existing preset: the copy must overwrite it.
                if (files->CopyFile(sourcePath, targetPath, exists)) ++copied;
            }
        }
    }
    if (copied == 0)
        CAlert::InformationAlert(PMString("0x53500kTBConfigurationImportNoneImportedStringKey"));
    else if (copied == 1)
        CAlert::InformationAlert(PMString("0x53500kTBConfigurationImportOneImportedStringKey"));
    else
        CAlert::InformationAlert(
            PresetsActionText("0x53500kTBConfigurationImportNImportedStringKey", PMString(std::to_string(copied).c_str())));
}
