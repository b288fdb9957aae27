#include "TBUIPanelPreferencesDialogController.h"

#include "ITBCommands.h"
#include "ITBDSVUtilities.h"
#include "ITBPreferences.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/ICommand.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "session/IWorkspaceUIFlag.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIPanelPreferencesDialogController, kTBUIPanelPreferencesDialogControllerImpl)

namespace {

constexpr WidgetID kPanelPrefsToolTips{0xe54b1};
constexpr WidgetID kPanelPrefsPreviewSize{0xe54b5};
constexpr WidgetID kPanelPrefsConfigTab{0xe54b6};
constexpr WidgetID kPanelPrefsFirstOther{0xe54cd};
constexpr WidgetID kPanelPrefsSecondOther{0xe54ce};
// Entries of the preview list before the custom sizes: three fixed sizes and one that
// stores nothing.
constexpr int32 kPanelPrefsFixedPreviewEntries = 4;
constexpr int16 kPanelPrefsFirstCustomSize = 180;
constexpr int16 kPanelPrefsLastCustomSize = 500;
constexpr int16 kPanelPrefsCustomSizeStep = 20;

IWorkspace* PanelPrefsQueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

}  // namespace

void TBUIPanelPreferencesDialogController::FillPreviewSizeLists(K2Vector<PMString>& texts, K2Vector<int16>& sizes)
{
    texts.clear();
    sizes.clear();
    PMString pattern("0x53500kTBPreviewSizeCustomText");
    pattern.Translate();
    for (int16 size = kPanelPrefsFirstCustomSize; size <= kPanelPrefsLastCustomSize;
         size = static_cast<int16>(size + kPanelPrefsCustomSizeStep)) {
        PMString text = pattern;
        StringUtils::ReplaceStringParameters(&text, PMString(std::to_string(size), PMString::kDontTranslateDuringCall));
        texts.push_back(TBUIUntranslated(text));
        sizes.push_back(size);
    }
}

int32 TBUIPanelPreferencesDialogController::ToolTipEntryFor(int16 flags)
{
    return flags == 0 || flags == 1 ? flags : 2;
}

int16 TBUIPanelPreferencesDialogController::ToolTipValueOf(int32 entry)
{
    switch (entry) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return -1;
    }
}

int32 TBUIPanelPreferencesDialogController::PreviewEntryFor(int16 size)
{
    if (size >= 0 && size <= 2) return size;
    K2Vector<PMString> texts;
    K2Vector<int16> sizes;
    FillPreviewSizeLists(texts, sizes);
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == size) return kPanelPrefsFixedPreviewEntries + static_cast<int32>(i);
    return kPanelPrefsFixedPreviewEntries;
}

int16 TBUIPanelPreferencesDialogController::PreviewSizeOf(int32 entry)
{
    if (entry >= 0 && entry <= 2) return static_cast<int16>(entry);
    K2Vector<PMString> texts;
    K2Vector<int16> sizes;
    FillPreviewSizeLists(texts, sizes);
    const int32 custom = entry - kPanelPrefsFixedPreviewEntries;
    return custom >= 0 && custom < static_cast<int32>(sizes.size()) ? sizes[custom] : int16(-1);
}

void TBUIPanelPreferencesDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IWorkspace> workspace(PanelPrefsQueryWorkspace());
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!utils || !preferences) return;

    InterfacePtr<IWorkspaceUIFlag> offered(workspace, IID_IWORKSPACEUIFLAG);
    const bool16 enable = offered ? offered->IsEnabled() : kTrue;
    for (const WidgetID& id :
         {kPanelPrefsFirstOther, kPanelPrefsSecondOther, kPanelPrefsToolTips, kPanelPrefsPreviewSize})
        utils->EnableWidget(id, enable);

    // Built afresh at every opening, so the list never grows past its fixed entries and one
    // set of sizes.
    K2Vector<PMString> texts;
    K2Vector<int16> sizes;
    FillPreviewSizeLists(texts, sizes);
    utils->TruncateList(kPanelPrefsPreviewSize, kPanelPrefsFixedPreviewEntries);
    utils->AddStrings(kPanelPrefsPreviewSize, texts, kFalse);

    utils->SetChecked(kPanelPrefsConfigTab, preferences->GetConfigurationTabSettings() > 0, kTrue);
    utils->SelectIndex(kPanelPrefsToolTips, ToolTipEntryFor(preferences->GetToolTipFlags()), kTrue, kTrue);
    utils->SelectIndex(kPanelPrefsPreviewSize, PreviewEntryFor(preferences->GetPreviewSize()), kTrue, kTrue);
}

void TBUIPanelPreferencesDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IWorkspace> workspace(PanelPrefsQueryWorkspace());
    InterfacePtr<ITBPreferences> current(workspace, IID_ITBPREFERENCES);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    Utils<ITBCommands> commands;
    if (!current || !utils || !commands) return;
    InterfacePtr<ICommand> command(commands->QueryTBSetPreferencesCmd(0));
    InterfacePtr<ITBPreferences> wanted(command, IID_ITBPREFERENCES);
    if (!wanted) return;
    wanted->Clone(current);

    // A list left on the entry that showed the stored value keeps that value: entry 2 of the
    // tips shows 2 as well as 3, and entry 4 of the sizes any size not in the list.
    const int32 tips = utils->GetSelectedIndex(kPanelPrefsToolTips);
    const int16 tipValue = ToolTipValueOf(tips);
    if (tipValue >= 0 && tips != ToolTipEntryFor(current->GetToolTipFlags())) wanted->SetToolTipFlags(tipValue);
    const int32 preview = utils->GetSelectedIndex(kPanelPrefsPreviewSize);
    const int16 previewSize = PreviewSizeOf(preview);
    if (previewSize >= 0 && preview != PreviewEntryFor(current->GetPreviewSize())) wanted->SetPreviewSize(previewSize);
    const bool16 configTab = utils->IsChecked(kPanelPrefsConfigTab);
    if ((configTab != kFalse) != (current->GetConfigurationTabSettings() > 0))
        wanted->SetConfigurationTabSettings(configTab ? 1 : 0);

    if (wanted->Compare(current)) return;
    if (commands->ProcessCommand(command) != kSuccess) return;
    Utils<ITBDSVUtilities> views;
    if (views) views->RebuildAllDSVs(kTrue);
}
