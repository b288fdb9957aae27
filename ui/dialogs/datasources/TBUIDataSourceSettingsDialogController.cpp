/*
 * A table ties each check box to the getter and setter of one user setting, and both methods loop
 * over it. Initialising copies the settings into the boxes; applying writes back only those that
 * differ, saves once, and restores the old values if the save fails. The project is looked up anew
 * each time, so no state is held between the two calls.
 */
#include "TBUIDataSourceSettingsDialogController.h"

#include "ITBProject.h"
#include "ITBUIUtils.h"
#include "ITBUserDataProviderData.h"
#include "TBUIDialogProject.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <iterator>

REGISTER_IMPLEMENTATION(TBUIDataSourceSettingsDialogController, kTBUIDataSourceSettingsDialogControllerImpl)

namespace {

// The part of a data source's save that writes its user settings alone.
constexpr int32 kSettingsSaveUserSettings = 0x20;

// One setting: its check box and how the data source reads and sets it.
struct DataSourceSetting {
    WidgetID fBox;
    bool16 (ITBUserDataProviderData::*fGet)() const;
    void (ITBUserDataProviderData::*fSet)(bool16);
};

// A new setting needs only a row here. Getter and setter must belong to the same setting, because
// applying compares and remembers through the one and restores through the other.
const DataSourceSetting kDataSourceSettings[] = {
    {kTBUIDataSourceSettingsRulesWidgetID, &ITBUserDataProviderData::GetFormattingRulesOnUpdateDocument,
     &ITBUserDataProviderData::SetFormattingRulesOnUpdateDocument},
    {kTBUIDataSourceSettingsLatestImagesWidgetID, &ITBUserDataProviderData::GetAlwaysDownloadLatest,
     &ITBUserDataProviderData::SetAlwaysDownloadLatest},
    {kTBUIDataSourceSettingsPreventDownloadWidgetID, &ITBUserDataProviderData::GetPreventDownload,
     &ITBUserDataProviderData::SetPreventDownload},
    {kTBUIDataSourceSettingsDeleteGoneWidgetID, &ITBUserDataProviderData::GetDeleteOnSynchronize,
     &ITBUserDataProviderData::SetDeleteOnSynchronize},
    {kTBUIDataSourceSettingsTableStructureWidgetID, &ITBUserDataProviderData::GetUpdateTablesStructureForTabularFields,
     &ITBUserDataProviderData::SetUpdateTablesStructureForTabularFields},
};

}  // namespace

void TBUIDataSourceSettingsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    // The project may be null, which leaves the settings null too; the name is then shown empty.
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!utils) return;
    utils->SetUntranslatedText(kTBUIDataSourceSettingsNameWidgetID,
                               TBUIUntranslated(project ? project->GetProjectName() : PMString()), kTrue);
    // This loop enables every box when there are settings, so the rule on prevented downloads has
    // to stay after it or its disabling would be undone.
    for (const DataSourceSetting& setting : kDataSourceSettings) {
        // The null test comes first, so the getter is not called without settings and the box
        // shows unchecked.
        utils->SetChecked(setting.fBox, settings && (settings.get()->*setting.fGet)(), kFalse);
        // A data source without user settings has nothing the boxes could change.
        utils->EnableWidget(setting.fBox, settings != nullptr);
    }
    // Nothing is downloaded while downloads are prevented (the observer follows the box).
    if (settings && settings->GetPreventDownload())
        utils->EnableWidget(kTBUIDataSourceSettingsLatestImagesWidgetID, kFalse);
}

void TBUIDataSourceSettingsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    InterfacePtr<ITBUserDataProviderData> settings(project, IID_ITBUSERDATAPROVIDERDATA);
    // The settings were queried from the project, so having them means the project exists as well;
    // the save below relies on that.
    if (!utils || !settings) return;
    bool changed = false;
    // One old value for each table row, recorded for unchanged settings too, since the restoring
    // loop runs over the whole table.
    bool16 before[std::size(kDataSourceSettings)];
    for (size_t i = 0; i < std::size(kDataSourceSettings); ++i) {
        const DataSourceSetting& setting = kDataSourceSettings[i];
        before[i] = (settings.get()->*setting.fGet)();
        const bool16 wanted = utils->IsChecked(setting.fBox) ? kTrue : kFalse;
        // Both sides are reduced to true or false first, because bool16 is an integer type: 1 and
        // 2 would differ as numbers yet mean the same setting.
        if ((before[i] != kFalse) == (wanted != kFalse)) continue;
        (settings.get()->*setting.fSet)(wanted);
        changed = true;
    }
    // Boxes left as they were cause no save at all.
    if (!changed) return;
    PMString message;
    // Zero means the save succeeded; another result falls through to the restoring loop.
    if (project->Save(kSettingsSaveUserSettings, message, 0) == 0) return;
    // Not stored, not changed: the data source keeps what its file says.
    for (size_t i = 0; i < std::size(kDataSourceSettings); ++i)
        (settings.get()->*kDataSourceSettings[i].fSet)(before[i]);
    // A reason given by the save is shown as it stands, while the general message is a key and
    // must stay translatable.
    CAlert::ErrorAlert(message.IsEmpty() ? PMString("0x53500kTBSettingNotSavedKey") : TBUIUntranslated(message));
}
