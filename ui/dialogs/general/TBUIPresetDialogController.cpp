/*
 * Saves the ticked parts of a view and, in a second dialog, deletes a preset by name. Boolean data
 * sets the mode of the first: in file mode the parts go to SaveAs, otherwise into a project preset
 * under the typed name. ChosenParts turns the check boxes into a bit set that validation and
 * applying both use. The second dialog lists the project's presets after two fixed entries and
 * deletes the selected one. Both reach the project through PresetView, and announce a
 * configuration change after storing or deleting a preset.
 */
#include "TBUIPresetDialogController.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIPresetDialogController, kTBUIPresetDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIDeletePresetDialogController, kTBUIDeletePresetDialogControllerImpl)

namespace {

constexpr WidgetID kPresetNameWidgetID{0xe540d};
constexpr WidgetID kPresetNameLabelWidgetID{0x146c63};
constexpr WidgetID kPresetPaginationWidgetID{0x146ca9};
constexpr WidgetID kPresetDeleteListWidgetID{0xe5415};

// One check box, the bit it stands for and whether it starts ticked. Each flag must be a bit of
// its own, because ChosenParts joins them with OR. The boxes ticked at the start give 0x23f: 0x3f
// from the first six, plus 0x200.
struct PresetPartBox {
    uint32 fWidget;
    int32 fFlag;
    bool fTicked;
};

// The boxes and the view parts they choose; the pagination part comes last, enabled only
// with the pagination module.
constexpr PresetPartBox kPresetPartBoxes[] = {
    {0xe5410, 0x1, true},    {0xe540f, 0x2, true},     {0xe540e, 0x4, true},   {0xe5411, 0x8, true},
    {0xe5412, 0x10, true},   {0xe5413, 0x20, true},    {0xe54cf, 0x40, false}, {0x146c3b, 0x100, false},
    {0x146c6f, 0x200, true}, {0x146ca9, 0x400, false},
};

// The view of the dialog's UID data, its utilities and its project; all or none.
struct PresetView {
    UIDRef fView;
    InterfacePtr<ITBDSVUtils> fUtils;
    InterfacePtr<ITBProject> fProject;

    // fView can be set while the pointers are still null, so callers have to test the whole object
    // before they use a member.
    explicit PresetView(const IPMUnknown* dialog)
    {
        InterfacePtr<const IUIDData> data(dialog, IID_IUIDDATA);
        if (!data || !data->Get().GetDataBase()) return;
        fView = data->Get();
        fUtils = InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS);
        // QueryProject hands over a reference, which the InterfacePtr adopts and releases together
        // with this object.
        if (fUtils) fProject = InterfacePtr<ITBProject>(fUtils->QueryProject());
    }
    explicit operator bool() const { return fUtils && fProject; }
};

}  // namespace

int32 TBUIPresetDialogController::ChosenParts(const ITBUIUtils* utils)
{
    // With only the boxes for 0x1 and 0x8 ticked the result is 0x9. With none it is 0, which
    // validation refuses.
    int32 flags = 0;
    for (const PresetPartBox& box : kPresetPartBoxes)
        if (utils->IsChecked(WidgetID(box.fWidget))) flags |= box.fFlag;
    return flags;
}

void TBUIPresetDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IBoolData> fileMode(this, IID_IBOOLDATA);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (!utils || !fileMode || !window) return;
    // The mode decides the title and whether the name and its label show, since saving to a file
    // uses no preset name.
    const bool16 toFile = fileMode->Get();
    PMString title(toFile ? "0x53500kTBSaveFieldDefinitionMenuKey" : "0x53500kTBPresetsNewDialogTitleName");
    title.Translate();
    window->SetTitle(title);
    utils->ShowWidget(kPresetNameLabelWidgetID, !toFile);
    utils->ShowWidget(kPresetNameWidgetID, !toFile);
    // Each opening starts from the table's defaults; the ticks of an earlier opening are not kept.
    for (const PresetPartBox& box : kPresetPartBoxes)
        utils->SetChecked(WidgetID(box.fWidget), box.fTicked ? kTrue : kFalse, kTrue);
    // Asked for only to learn whether the interface exists. Without it the box is disabled and
    // cleared, so 0x400 stays out of the flags; with it the box still starts cleared.
    Utils<IPMUnknown> pagination(IID_ITBPAGINATIONUTILS);
    utils->EnableWidget(kPresetPaginationWidgetID, pagination ? kTrue : kFalse);
    utils->SetChecked(kPresetPaginationWidgetID, kFalse, kTrue);
}

WidgetID TBUIPresetDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<IBoolData> fileMode(this, IID_IBOOLDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!fileMode || !utils) return kInvalidWidgetID;
    // Tested before the mode, so an empty set of parts is refused for a file as well as for a
    // preset.
    if (ChosenParts(utils) == 0) return kPresetNameWidgetID;
    // A name is demanded only in preset mode, because the name field is hidden in file mode.
    if (!fileMode->Get() && utils->GetText(kPresetNameWidgetID).IsEmpty()) {
        CAlert::ErrorAlert(PMString("0x53500kTBEnterConfigurationNameStringKey"));
        return kPresetNameWidgetID;
    }
    return kInvalidWidgetID;
}

void TBUIPresetDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IBoolData> fileMode(this, IID_IBOOLDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    PresetView view(this);
    InterfacePtr<ITBProjectUtils> projectUtils(view.fProject, IID_ITBPROJECTUTILS);
    if (!fileMode || !utils || !view || !projectUtils) return;
    const int32 flags = ChosenParts(utils);
    // File mode ends in this branch: no preset is stored, so no configuration change is announced.
    if (fileMode->Get()) {
        view.fUtils->SaveAs(flags);
        return;
    }
    PMString error;
    const ErrorCode saved =
        view.fProject->SaveViewPreset(utils->GetText(kPresetNameWidgetID), view.fView, error, flags);
    // kCancel: the user kept the preset of that name.
    if (saved == kSuccess || saved == kCancel) {
        projectUtils->DoNotifyConfigurationChange();
        return;
    }
    // Reached only when the result is neither success nor cancel. No change is announced, and the
    // alert shows the text SaveViewPreset left in error.
    if (!error.IsEmpty()) CAlert::ErrorAlert(error);
}

void TBUIDeletePresetDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    PresetView view(this);
    if (!utils || !view) return;
    K2Vector<PMString> names;
    view.fProject->GetListOfPresets(names);
    // Preset names are user text. Without this, a name that happens to match a string key could be
    // shown translated.
    for (PMString& name : names) name.SetTranslatable(kFalse);
    // Entries 0 and 1 stay, so the first preset is at index 2. Selecting 0 below means the user
    // has to pick a preset before validation passes.
    utils->TruncateList(kPresetDeleteListWidgetID, 2);
    utils->AddStrings(kPresetDeleteListWidgetID, names, kTrue);
    utils->SelectIndex(kPresetDeleteListWidgetID, 0, kTrue, kTrue);
}

WidgetID TBUIDeletePresetDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // No selection and the two fixed entries are refused. Without the utilities nothing can be
    // checked, and ApplyDialogFields returns early in that case.
    if (!utils || utils->GetSelectedIndex(kPresetDeleteListWidgetID) > 1) return kInvalidWidgetID;
    return kPresetDeleteListWidgetID;
}

void TBUIDeletePresetDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    PresetView view(this);
    // The index is tested again here, so the text of a fixed entry is not passed to DeletePreset
    // as a name.
    if (!utils || !view || utils->GetSelectedIndex(kPresetDeleteListWidgetID) <= 1) return;
    const PMString name = utils->GetSelectedString(kPresetDeleteListWidgetID);
    // A failure returns before the notification, so only a successful deletion is announced.
    if (view.fProject->DeletePreset(name, view.fView) != kSuccess) {
        CAlert::ErrorAlert(PMString("0x53500kTBPresetsUnableToDeleteFileKey"));
        return;
    }
    // The preset is already gone at this point; without the project utilities only the
    // announcement is left out.
    InterfacePtr<ITBProjectUtils> projectUtils(view.fProject, IID_ITBPROJECTUTILS);
    if (projectUtils) projectUtils->DoNotifyConfigurationChange();
}
