// The preset strip's entries of the panel menu: its dialog, deleting the preset under the
// mouse or all of them, and configurations for every version of the front document.

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBVersionData.h"
#include "TBUIActionComponent.h"
#include "TBUIRightClickMenuActions.h"
#include "TBUIUntranslated.h"
#include "drawing/StringUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

// Taken by value because Translate changes the message in place. The answer is true only for
// button 1, "Yes", which is also the default.
bool RightClickPresetConfirm(PMString message)
{
    message.Translate();
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) == 1;
}

// The project of the panel the menu was opened on, through its view utilities.
InterfacePtr<ITBProject> RightClickPresetProject(ITBUIRightMouseMenuContext* context)
{
    // Yields an empty pointer when the context has no view or the view no utilities, so callers
    // need a single test on the result.
    const UIDRef view = context->GetViewRef();
    InterfacePtr<ITBDSVUtils> utils(view.GetDataBase() ? InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)
                                                       : InterfacePtr<ITBDSVUtils>());
    return InterfacePtr<ITBProject>(utils ? utils->QueryProject() : nullptr);
}

}  // namespace

void TBUIRightClickMenuActions::ShowPresetDialog(ITBUIRightMouseMenuContext* context)
{
    Utils<ITBUIDialogs> dialogs;
    // The project itself is not passed on. It is looked up only to make sure that the panel
    // belongs to one before the dialog opens.
    if (dialogs && RightClickPresetProject(context)) dialogs->ShowViewDialog(context->GetViewRef(), 0);
}

void TBUIRightClickMenuActions::DeletePreset(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBProject> project(RightClickPresetProject(context));
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    // The preset is identified by the text of the menu's context, so an empty text means that no
    // preset was under the mouse and nothing is deleted.
    const PMString name = context->GetMenuText();
    if (!utils || name.IsEmpty()) return;
    PMString message("0x53500kTBConfirmDeleteConfigurationTextKey");
    // Translation comes first because the placeholder is in the translated text, not in the key.
    // RightClickPresetConfirm is not used here, as it would translate the message again after the
    // name is filled in.
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, TBUIUntranslated(name));
    if (CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) != 1) return;
    if (project->DeletePreset(name, context->GetViewRef()) != kSuccess) {
        // A failed deletion leaves the configurations unchanged as far as this method knows, so it
        // ends without the notification.
        CAlert::ErrorAlert(PMString("0x53500kTBPresetsUnableToDeleteFileKey"));
        return;
    }
    utils->DoNotifyConfigurationChange();
}

void TBUIRightClickMenuActions::DeleteAllPresets(ITBUIRightMouseMenuContext* context)
{
    InterfacePtr<ITBProject> project(RightClickPresetProject(context));
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    K2Vector<PMString> names;
    // The names are copied out before anything is deleted, so the loop does not walk a list that
    // shrinks under it.
    project->GetListOfPresets(names);
    if (!RightClickPresetConfirm(PMString("0x53500kTBConfirmDeleteAllConfigTextKey"))) return;
    for (const PMString& name : names)
        if (project->DeletePreset(name, context->GetViewRef()) != kSuccess) {
            CAlert::ErrorAlert(PMString("0x53500kTBPresetsUnableToDeleteFileKey"));
            // Stops at the first failure, giving one alert and not one per preset. If the third of
            // five fails, the first two are gone and the last two are untouched, which is why the
            // notification below is sent in this case too.
            break;
        }
    utils->DoNotifyConfigurationChange();
}

void TBUIRightClickMenuActions::CreateVersionConfigurations(ITBUIRightMouseMenuContext* context)
{
    // Two sources meet here: the versions come from the front document, while the configurations
    // go to the project of the panel that was clicked. Without either, nothing happens.
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    InterfacePtr<ITBVersionData> versions(front.GetDataBase() ? InterfacePtr<ITBVersionData>(front, IID_ITBVERSIONDATA)
                                                              : InterfacePtr<ITBVersionData>());
    InterfacePtr<ITBProject> project(RightClickPresetProject(context));
    if (versions && project) versions->CreateConfigurationsForAllVersions(::GetUIDRef(project));
}
