#include "TBUIDynamicDownloadMenuActionComponent.h"

#include "ITBImageURLCaching.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUserDataProviderData.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIDynamicDownloadMenuActionComponent, kTBUIDynamicDownloadMenuActionComponentImpl)

namespace {

constexpr uint32 kDownloadActionAll = 0x8ccec;
constexpr uint32 kDownloadActionMissing = 0x8cced;
constexpr uint32 kDownloadActionDeleteUnused = 0x146c80;
constexpr uint32 kDownloadActionLatest = 0x8ccea;
constexpr uint32 kDownloadActionDeleteOnSync = 0x146c81;
constexpr uint32 kDownloadActionPrevent = 0x146c8c;
constexpr int32 kDownloadSaveUserSettings = 0x20;

// A setting counts as on only when it holds 1.
bool DownloadSettingOn(bool16 value) { return value == 1; }

}  // namespace

void TBUIDynamicDownloadMenuActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                                const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    if (!states || !project) return;
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    for (int32 n = 0; n < states->Length(); ++n) {
        switch (states->GetNthAction(n).Get()) {
            case kDownloadActionAll:
            case kDownloadActionMissing:
            case kDownloadActionDeleteUnused:
                states->SetNthActionState(n, kEnabledAction);
                break;
            case kDownloadActionLatest:
                if (settings)
                    states->SetNthActionState(
                        n, static_cast<int16>((settings->GetPreventDownload() == 0 ? kEnabledAction : 0) |
                                              (DownloadSettingOn(settings->GetAlwaysDownloadLatest()) ? kSelectedAction : 0)));
                break;
            case kDownloadActionDeleteOnSync:
                if (settings)
                    states->SetNthActionState(n, DownloadSettingOn(settings->GetDeleteOnSynchronize())
                                                     ? kEnabledAction | kSelectedAction
                                                     : kEnabledAction);
                break;
            case kDownloadActionPrevent:
                if (settings)
                    states->SetNthActionState(n, DownloadSettingOn(settings->GetPreventDownload())
                                                     ? kEnabledAction | kSelectedAction
                                                     : kEnabledAction);
                break;
            default:
                break;
        }
    }
}

void TBUIDynamicDownloadMenuActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&,
                                                      IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    if (!project) return;
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    const uint32 id = action.Get();
    if (id == kDownloadActionAll || id == kDownloadActionMissing) {
        InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
        if (!highLevel || !settings) return;
        // Asked for by the user: runs even while downloads are prevented, which they stay.
        const bool16 prevent = settings->GetPreventDownload();
        settings->SetPreventDownload(kFalse);
        highLevel->DownloadAllImages(id == kDownloadActionAll ? kTrue : kFalse);
        settings->SetPreventDownload(prevent);
        return;
    }
    if (id == kDownloadActionDeleteUnused) {
        const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBUIDeleteUnusedImagesConfirmationStringKey"),
                                                PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
        if (answer != 1) return;
        if (Utils<ITBImageURLCaching> cache; cache) cache->DeleteUnusedImages(project.get());
        return;
    }
    if (!settings) return;
    // A switch whose save fails is put back, and told: the menu never shows a setting that
    // was not stored.
    const bool16 latest = settings->GetAlwaysDownloadLatest();
    const bool16 deleteOnSync = settings->GetDeleteOnSynchronize();
    const bool16 prevent = settings->GetPreventDownload();
    switch (id) {
        case kDownloadActionLatest:
            settings->SetAlwaysDownloadLatest(latest == 0 ? 1 : 0);
            break;
        case kDownloadActionDeleteOnSync:
            settings->SetDeleteOnSynchronize(deleteOnSync == 0 ? 1 : 0);
            break;
        case kDownloadActionPrevent:
            settings->SetPreventDownload(prevent == 0 ? 1 : 0);
            break;
        default:
            return;
    }
    PMString error;
    if (project->Save(kDownloadSaveUserSettings, error, 0) == 0) return;
    settings->SetAlwaysDownloadLatest(latest);
    settings->SetDeleteOnSynchronize(deleteOnSync);
    settings->SetPreventDownload(prevent);
    CAlert::ErrorAlert(error.IsEmpty() ? PMString("0x53500kTBSettingNotSavedKey") : error);
}
