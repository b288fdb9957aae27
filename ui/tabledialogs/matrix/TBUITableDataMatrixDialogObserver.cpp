/*
 * Fills the matrix dialog's widgets when it attaches and reacts to their changes afterwards.
 * AutoAttach subscribes to the watched widgets and calls Open, which has the controller load the
 * definition and copies it into the widgets. Update then sorts changes by widget: the preview box
 * goes to PreviewSwitched, a direction button flips the direction in the shared definition, a
 * check box enables what depends on it, and most edits end in RefreshPreview. Definition and
 * preview state are the controller's statics, so both classes see the same values. The widget IDs
 * used here have to agree with those in the controller's Collect.
 */
#include "TBUITableDataMatrixDialogObserver.h"

#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIStylePaths.h"
#include "TBUITableDataMatrixDialogController.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/IPanelControlData.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITableDataMatrixDialogObserver, kTBUITableDataMatrixDialogObserverImpl)

namespace {

constexpr uint32 kMatrixDlgPreview = 0xA4239;
constexpr uint32 kMatrixDlgEmptyStyleBox = 0xA421C;
constexpr uint32 kMatrixDlgEmptyStyle = 0xA421D;

struct MatrixDlgWatched {
    uint32 fWidget;
    PMIID fProtocol;
};

// AutoAttach, AutoDetach and Update share this table, so a new widget needs an entry before its
// changes are noticed. The interface must be the one the widget reports its changes on.
constexpr MatrixDlgWatched kMatrixDlgWatched[] = {
    {0xA4217, IID_ITEXTCONTROLDATA},        {0xA4218, IID_ITEXTCONTROLDATA},
    {0xA421B, IID_ITEXTCONTROLDATA},        {0xA421E, IID_ITEXTCONTROLDATA},
    {0xA42D9, IID_ITRISTATECONTROLDATA},    {0xA421C, IID_ITRISTATECONTROLDATA},
    {0xA4221, IID_ITRISTATECONTROLDATA},    {0xA4223, IID_ITRISTATECONTROLDATA},
    {0xA4225, IID_ITRISTATECONTROLDATA},    {0xA4229, IID_ITRISTATECONTROLDATA},
    {0xA422D, IID_ITRISTATECONTROLDATA},    {0xA422E, IID_ITRISTATECONTROLDATA},
    {0xA422F, IID_ITRISTATECONTROLDATA},    {0xA4230, IID_ITRISTATECONTROLDATA},
    {0xA4231, IID_ITRISTATECONTROLDATA},    {0xA4232, IID_ITRISTATECONTROLDATA},
    {0xA4235, IID_ITRISTATECONTROLDATA},    {0xA4236, IID_ITRISTATECONTROLDATA},
    {0xA4239, IID_ITRISTATECONTROLDATA},    {0xA421D, IID_ISTRINGLISTCONTROLDATA},
    {0xA421F, IID_ISTRINGLISTCONTROLDATA},  {0xA4220, IID_ISTRINGLISTCONTROLDATA},
    {0xA4222, IID_ISTRINGLISTCONTROLDATA},  {0xA4224, IID_ISTRINGLISTCONTROLDATA},
    {0xA4226, IID_ISTRINGLISTCONTROLDATA},  {0xA422A, IID_ISTRINGLISTCONTROLDATA},
};

// A sort or group level: its check box, the field list it enables, its two direction buttons.
struct MatrixDlgLevel {
    uint32 fBox;
    uint32 fField;
    uint32 fAscending;
    uint32 fDescending;
    // Two member pointers that together name one of the four levels; MatrixDlgLevelOf applies them
    // to the shared definition.
    TBUIMatrixTableLevel TBUIMatrixTableAxis::* fLevel;
    TBUIMatrixTableAxis TBUIMatrixTableDefinition::* fAxis;
};

// The check box and field IDs repeat those in Collect and must stay paired with the same axis and
// level, or the dialog would show one level and save another.
constexpr MatrixDlgLevel kMatrixDlgLevels[] = {
    {0xA4221, 0xA4222, 0xA422D, 0xA422E, &TBUIMatrixTableAxis::fSort, &TBUIMatrixTableDefinition::fRows},
    {0xA4223, 0xA4224, 0xA422F, 0xA4230, &TBUIMatrixTableAxis::fSort, &TBUIMatrixTableDefinition::fColumns},
    {0xA4229, 0xA422A, 0xA4231, 0xA4232, &TBUIMatrixTableAxis::fGroup, &TBUIMatrixTableDefinition::fRows},
    {0xA4225, 0xA4226, 0xA4235, 0xA4236, &TBUIMatrixTableAxis::fGroup, &TBUIMatrixTableDefinition::fColumns},
};

// Picks the axis first and then the level inside it: the second entry of kMatrixDlgLevels gives
// fColumns.fSort. The reference points into the static definition, so writing through it changes
// what is saved.
TBUIMatrixTableLevel& MatrixDlgLevelOf(const MatrixDlgLevel& level)
{
    return TBUITableDataMatrixDialogController::Definition().*level.fAxis.*level.fLevel;
}

// Nil when the dialog has no controller or one of another class. The InterfacePtr gives up its
// reference on return, so the result is borrowed from the boss and callers do not release it.
TBUITableDataMatrixDialogController* MatrixDlgController(IPMUnknown* boss)
{
    InterfacePtr<IDialogController> controller(boss, IID_IDIALOGCONTROLLER);
    return dynamic_cast<TBUITableDataMatrixDialogController*>(controller.get());
}

// Field and style names are data, so they are kept from being translated as string keys.
PMString MatrixDlgLiteral(const WideString& text)
{
    return PMString(text.GetUTF8String().c_str(), PMString::kDontTranslateDuringCall);
}

// The front document's cell styles by path, ":" between groups.
K2Vector<PMString> MatrixDlgCellStyles()
{
    K2Vector<PMString> paths;
    TBUIFrontDocumentStylePaths(IID_ICELLSTYLEGROUPMANAGER, paths);
    return paths;
}

// Selects `name` in `list`; a name the list lacks is kept, after a "-", so that OK writes it
// back; an empty name selects the first entry.
void MatrixDlgSelectName(ITBUIUtils* utils, uint32 list, const WideString& name)
{
    // The list must be filled by now, or a name it should contain would be added as missing.
    // Selecting the first entry also means that Collect later stores that entry's name for a field
    // that was empty.
    if (name.empty())
        utils->SelectIndex(WidgetID(list), 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(WidgetID(list), MatrixDlgLiteral(name), kTrue);
}

}  // namespace

void TBUITableDataMatrixDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const MatrixDlgWatched& watched : kMatrixDlgWatched)
        AttachToWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
    // Comes after the attaching, so a change reported while the widgets are filled can already
    // reach Update. Open clears fApplied before it fills them, and RefreshPreview does nothing
    // without that flag.
    if (TBUITableDataMatrixDialogController* controller = MatrixDlgController(this); controller) Open(controller);
}

void TBUITableDataMatrixDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    // Walks the same table as AutoAttach, so that subscriptions and removals stay paired.
    for (const MatrixDlgWatched& watched : kMatrixDlgWatched)
        DetachFromWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableDataMatrixDialogObserver::Open(TBUITableDataMatrixDialogController* controller)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    TBUITableDataMatrixDialogController::PreviewState& preview = TBUITableDataMatrixDialogController::Preview();
    preview.fUndoCountAtOpen = TBUITableDataMatrixDialogController::CountFrontUndoSteps();
    preview.fUndoCountBeforePreview = preview.fUndoCountAtOpen;
    // The state outlives the dialog, so a flag left from an earlier opening is dropped here;
    // otherwise ticking the box would return at once in PreviewSwitched.
    preview.fApplied = kFalse;
    utils->SetChecked(WidgetID(kMatrixDlgPreview), kFalse, kFalse);

    // Has to come before the widgets are set, as they are filled from what Load leaves. After
    // damage these are the defaults, and OK then stores what the dialog shows as the label.
    if (!controller->Load()) CAlert::WarningAlert(PMString("0x53500kTBUIMatrixDefinitionDamagedStringKey"));
    const TBUIMatrixTableDefinition& definition = TBUITableDataMatrixDialogController::Definition();

    // ApplyPreview fails without kept records, so the box is disabled instead of failing when
    // ticked.
    utils->EnableWidget(WidgetID(kMatrixDlgPreview), TBUITableDataMatrixDialogController::KeepSelectedRecords());

    utils->ClearList(WidgetID(kMatrixDlgEmptyStyle));
    utils->AddStrings(WidgetID(kMatrixDlgEmptyStyle), MatrixDlgCellStyles(), kFalse);

    fFieldNames.clear();
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef projectRef = reference ? reference->Get() : UIDRef();
    // Without a project the pointer is made from a null reference and stays nil; the field lists
    // then hold no more than the names the definition itself brings in.
    InterfacePtr<ITBProjectHighLevel> highLevel(projectRef.GetDataBase() ? projectRef : UIDRef::gNull,
                                                IID_ITBPROJECTHIGHLEVEL);
    K2Vector<PMString> names;
    PMString error;
    // A result of 0 means the names were delivered; with another result fFieldNames stays empty.
    if (highLevel && highLevel->GetDistinctFieldNameList(names, kFalse, error) == 0)
        for (PMString& name : names) {
            name.SetTranslatable(kFalse);
            fFieldNames.push_back(name);
        }
    // Rows, columns and their four levels choose from the same names, so one array serves the six
    // lists.
    for (const uint32 list : {0xA421Fu, 0xA4222u, 0xA422Au, 0xA4220u, 0xA4224u, 0xA4226u}) {
        utils->ClearList(WidgetID(list));
        utils->AddStrings(WidgetID(list), fFieldNames, kFalse);
    }

    for (const MatrixDlgLevel& level : kMatrixDlgLevels) {
        InterfacePtr<IControlView> ascending(utils->QueryWidget(WidgetID(level.fAscending)));
        InterfacePtr<IControlView> descending(utils->QueryWidget(WidgetID(level.fDescending)));
        // The two buttons of a level share one place, because ShowDirections shows one and hides
        // the other.
        if (ascending && descending) descending->SetFrame(ascending->GetFrame());
    }

    utils->SetWideText(WidgetID(0xA4217), definition.fTableWidth, kFalse);
    utils->SetUntranslatedText(WidgetID(0xA4218), PMString().AppendNumber(definition.fHeaderColumns), kFalse);
    utils->SetUntranslatedText(WidgetID(0xA421B), PMString().AppendNumber(definition.fHeaderColumnsOnRight),
                               kFalse);
    utils->SetWideText(WidgetID(0xA421E), definition.fEmptyCellContent, kFalse);
    utils->SetChecked(WidgetID(0xA42D9), definition.fHeaderColumnsFixedWidth, kFalse);
    utils->SetChecked(WidgetID(kMatrixDlgEmptyStyleBox), definition.fUseEmptyCellStyle, kFalse);
    MatrixDlgSelectName(utils, kMatrixDlgEmptyStyle, definition.fEmptyCellStyle);
    MatrixDlgSelectName(utils, 0xA421F, definition.fRows.fField);
    MatrixDlgSelectName(utils, 0xA4220, definition.fColumns.fField);
    for (const MatrixDlgLevel& level : kMatrixDlgLevels) {
        const TBUIMatrixTableLevel& shown = MatrixDlgLevelOf(level);
        utils->SetChecked(WidgetID(level.fBox), shown.fEnabled, kFalse);
        // The field is selected for a disabled level too, so ticking its box later finds an entry
        // already chosen.
        MatrixDlgSelectName(utils, level.fField, shown.fField);
    }

    // ShowDirections goes by the definition, but UpdateDependents reads the check boxes, so it has
    // to wait until the loop above has set them.
    ShowDirections();
    UpdateDependents(kMatrixDlgEmptyStyleBox);
    for (const MatrixDlgLevel& level : kMatrixDlgLevels) UpdateDependents(level.fBox);
}

void TBUITableDataMatrixDialogObserver::ShowDirections()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    for (const MatrixDlgLevel& level : kMatrixDlgLevels) {
        // kNone has no button of its own and shows the descending one. The definition still holds
        // kNone, and an enabled level is written as "none" until the button is pressed.
        const bool16 ascending = MatrixDlgLevelOf(level).fDirection == TBUIMatrixTableLevel::kAscending;
        utils->ShowWidget(WidgetID(level.fAscending), ascending);
        utils->ShowWidget(WidgetID(level.fDescending), !ascending);
    }
}

void TBUITableDataMatrixDialogObserver::UpdateDependents(uint32 box)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const bool16 checked = utils->IsChecked(WidgetID(box));
    if (box == kMatrixDlgEmptyStyleBox) {
        utils->EnableWidget(WidgetID(kMatrixDlgEmptyStyle), checked);
        return;
    }
    // A box nothing depends on, such as 0xA42D9, matches no entry and passes through without
    // effect.
    for (const MatrixDlgLevel& level : kMatrixDlgLevels) {
        if (level.fBox != box) continue;
        utils->EnableWidget(WidgetID(level.fField), checked);
        const bool16 ascending = MatrixDlgLevelOf(level).fDirection == TBUIMatrixTableLevel::kAscending;
        // The hidden button of the pair is not touched, so this has to run again after a change of
        // direction for the one now shown.
        utils->EnableWidget(WidgetID(ascending ? level.fAscending : level.fDescending), checked);
    }
}

// The box says what the user wants and fApplied what is in the document; this brings the two
// together.
void TBUITableDataMatrixDialogObserver::PreviewSwitched(TBUITableDataMatrixDialogController* controller)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    TBUITableDataMatrixDialogController::PreviewState& preview = TBUITableDataMatrixDialogController::Preview();
    if (utils->IsChecked(WidgetID(kMatrixDlgPreview))) {
        // Still set when an earlier undo was refused. The old preview is in the document then, and
        // a second one on top would move the baseline UndoPreview compares with.
        if (preview.fApplied) return;
        // The box follows the outcome, so it does not stay ticked for a preview that could not be
        // applied.
        if (controller->ApplyPreview())
            preview.fApplied = kTrue;
        else
            utils->SetChecked(WidgetID(kMatrixDlgPreview), kFalse, kFalse);
    } else if (preview.fApplied && controller->UndoPreview()) {
        // After a refused undo the flag stays set, and OK or Cancel tries again through
        // TakeBackPreview.
        preview.fApplied = kFalse;
    }
}

// Replaces the preview by undoing it and applying a new one from the current widgets, so that
// preview steps do not pile up in the undo history.
void TBUITableDataMatrixDialogObserver::RefreshPreview(TBUITableDataMatrixDialogController* controller)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    TBUITableDataMatrixDialogController::PreviewState& preview = TBUITableDataMatrixDialogController::Preview();
    if (!utils || !utils->IsChecked(WidgetID(kMatrixDlgPreview)) || !preview.fApplied) return;
    // If the old step cannot be removed, no new one is put on top; the document goes on showing
    // the earlier definition.
    if (!controller->UndoPreview()) return;
    // Cleared between the two halves, so that a failing ApplyPreview leaves the flag in line with
    // the document.
    preview.fApplied = kFalse;
    if (controller->ApplyPreview())
        preview.fApplied = kTrue;
    else
        utils->SetChecked(WidgetID(kMatrixDlgPreview), kFalse, kFalse);
}

void TBUITableDataMatrixDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    TBUITableDataMatrixDialogController* controller = MatrixDlgController(this);
    if (!view || !controller) return;
    const uint32 id = view->GetWidgetID().Get();
    bool watched = false;
    // Widget and interface have to match in the same entry; a notice from a listed widget on
    // another interface is ignored.
    for (const MatrixDlgWatched& each : kMatrixDlgWatched)
        watched = watched || (each.fWidget == id && each.fProtocol == protocol);
    if (!watched) return;
    // Kept apart from the other widgets, because falling through to RefreshPreview would undo and
    // repeat a preview that was just applied.
    if (id == kMatrixDlgPreview) {
        PreviewSwitched(controller);
        return;
    }
    // Choosing a style leaves the preview as it is; Collect reads the list at the next preview or
    // on OK.
    if (id == kMatrixDlgEmptyStyle) return;
    if (protocol == IID_ITRISTATECONTROLDATA) {
        bool direction = false;
        for (const MatrixDlgLevel& level : kMatrixDlgLevels) {
            if (id != level.fAscending && id != level.fDescending) continue;
            direction = true;
            // A direction button acts on its true state alone, so the message for going back to
            // false neither flips the direction again nor refreshes the preview.
            if (message != kTrueStateMessage) return;
            int32& shown = MatrixDlgLevelOf(level).fDirection;
            // Changed in the definition directly, because Collect does not read directions.
            // kAscending turns into kDescending; kDescending and kNone both turn into kAscending.
            shown = shown == TBUIMatrixTableLevel::kAscending ? TBUIMatrixTableLevel::kDescending
                                                               : TBUIMatrixTableLevel::kAscending;
            // The buttons are swapped first, then the one that appeared is enabled to match its
            // check box, since it was passed over while hidden.
            ShowDirections();
            UpdateDependents(level.fBox);
        }
        // Leaves the check boxes, as direction buttons were dealt with in the loop.
        if (!direction) UpdateDependents(id);
    }
    // Text boxes, field lists, check boxes and flipped directions all arrive here. With no preview
    // in the document this does nothing, and an edit waits in its widget for the next Collect.
    RefreshPreview(controller);
}
