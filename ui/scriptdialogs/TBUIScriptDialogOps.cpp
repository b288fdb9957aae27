/*
 * Turns a script's dialog description into live widgets, keeps the two in step and runs the
 * script's callbacks. BuildDialogWidgets creates the widgets and hands them to the dialog data, on
 * whose widget list attaching, lookup, storing and deletion all work. Changes queued in the data
 * are taken out by ApplyPendingUpdates, which applies them to the widgets and reads the widget
 * values back into the controls. Widgets must be built before an observer attaches or the initial
 * rows are drawn, and values must be stored before the widgets are deleted. Menu indexes count
 * from 1 in the description and from 0 in the utilities' calls.
 */
#include "TBUIScriptDialogOps.h"

#include "TBUIUntranslated.h"

#include "IGenericDlgData.h"
#include "ITBEPanoramaData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBLUARunValues.h"
#include "TBUIWidgetClass.h"
#include "panorama/TBEPanorama.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>

namespace {

using D = ITBGenericDlgData;

// Custom widgets are all created with this one ID instead of a counted one.
constexpr WidgetID kOpsPanoramaViewID{0x8cc02};
constexpr PMIID kOpsLiveTextProtocol{0x8cc11};
// A bound counts as zero up to this absolute distance, so a rounding residue does not pass for a
// real frame.
constexpr double kOpsEmptyFrameTolerance = 1e-8;

// The widgets whose callback is running: a change it makes to its own widget is told back
// at once, and running it again for that would never end.
std::set<const TBUIWidgetClass*>& OpsRunningCallbacks()
{
    // One set serves all dialogs, keyed by widget address. An entry has to be erased when its
    // callback ends, or that widget's callback would not run again.
    static std::set<const TBUIWidgetClass*> running;
    return running;
}

std::string OpsLower(std::string text)
{
    // The cast to unsigned char is needed: std::tolower is undefined for negative values other
    // than EOF, and non-ASCII bytes are negative where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool OpsIsZero(const PMReal& value)
{
    return std::fabs(ToDouble(value)) <= kOpsEmptyFrameTolerance;
}

// Names the interfaces through which a widget of this kind reports its changes. Plain edit boxes
// have two and password boxes one; the kinds that fall to the default, such as OK, Cancel, groups
// and static text, are not attached here.
std::vector<PMIID> OpsProtocolsOf(int32 type)
{
    switch (type) {
        case D::kEditKind:
            return {IID_ITEXTCONTROLDATA, kOpsLiveTextProtocol};
        case D::kEditPasswordKind:
            return {IID_ITEXTCONTROLDATA};
        case D::kButtonKind:
            return {IID_IBOOLEANCONTROLDATA};
        case D::kDropDownMenuKind:
            return {IID_ISTRINGLISTCONTROLDATA};
        case D::kCheckBoxKind:
            return {IID_ITRISTATECONTROLDATA};
        default:
            return {};
    }
}

// Attaching and detaching share this walk, so both cover the same pairs of widget and protocol as
// long as the widget list does not change in between.
void OpsAttach(AbstractDialogObserver* observer, bool attach)
{
    if (!observer) return;
    InterfacePtr<ITBGenericDlgData> data(observer, IID_ITBGENERICDLGDATA);
    InterfacePtr<IPanelControlData> panel(observer, IID_IPANELCONTROLDATA);
    if (!data || !panel) return;
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) {
        const TBUIWidgetClass* widget = data->GetWidget(i);
        if (!widget) continue;
        for (PMIID protocol : OpsProtocolsOf(widget->GetType())) {
            if (attach)
                observer->AttachToWidget(widget->GetWidgetID(), protocol, panel);
            else
                observer->DetachFromWidget(widget->GetWidgetID(), protocol, panel);
        }
    }
}

// Picks the widget class for the control's kind and returns a new object the caller owns, or null
// for a kind it does not know. OK and Cancel take the host's fixed IDs, static text takes 0 and
// custom widgets take the panorama ID; the rest are numbered from `counter`.
TBUIWidgetClass* OpsMakeWidget(IPanelControlData* panel, D::TBUIControl& control, const TBUIWidgetData& record,
                               uint32& counter)
{
    const PMRect& frame = control.fBounds;
    switch (control.fKind) {
        case D::kEditKind:
            return new CEditBoxWidget(panel, record, WidgetID(counter), frame);
        case D::kButtonKind:
            return new CButtonWidget(panel, record, WidgetID(counter), frame);
        case D::kOKButtonKind:
            return new COkButtonWidget(panel, record, kOKButtonWidgetID, frame);
        case D::kCancelButtonKind:
            return new CCancelButtonWidget(panel, record, kCancelButtonWidgetID, frame);
        case D::kStaticKind:
            return new CStaticTextWidget(panel, record, WidgetID(0), frame);
        case D::kDropDownMenuKind:
            return new CDropDownMenuWidget(panel, record, WidgetID(counter), frame);
        case D::kCheckBoxKind:
            return new CCheckBoxWidget(panel, record, WidgetID(counter), frame);
        case D::kGroupKind: {
            // A group uses up two IDs. With the counter at 100, the group gets 100 and its second
            // ID is 101; the caller's own increment then moves on to 102.
            const uint32 group = counter++;
            return new CGroupWidget(panel, record, WidgetID(group), frame, WidgetID(counter));
        }
        case D::kSeparatorKind:
            return new CSeparatorWidget(panel, record, WidgetID(counter), frame);
        case D::kEditPasswordKind:
            return new CEditBoxPasswordWidget(panel, record, WidgetID(counter), frame);
        case D::kHyperLinkKind:
            return new CHyperlinkTextWidget(panel, record, WidgetID(counter), frame);
        case D::kCustomKind:
            return new CCustomWidget(panel, record, kOpsPanoramaViewID, frame);
        default:
            return nullptr;
    }
}

// Has to agree with OpsMakeWidget: a kind that is numbered from `counter` there must give true
// here, or the next widget would get the same ID.
bool OpsTakesCounter(int32 kind)
{
    return kind != D::kOKButtonKind && kind != D::kCancelButtonKind && kind != D::kStaticKind &&
           kind != D::kCustomKind;
}

// Copies a control's content into the record its widget is built from. `fKind` alone decides the
// static_cast, so a control's kind must match its concrete type.
void OpsFillRecord(const D::TBUIControl& control, TBUIWidgetData& record)
{
    // The build loop passes the same record for each control and menu items are appended below, so
    // what the previous control left has to go first.
    record.Reset();
    record.fID = control.fID;
    switch (control.fKind) {
        case D::kEditKind:
        case D::kEditPasswordKind:
            record.fText = static_cast<const D::TBUIEditControl&>(control).fContent;
            break;
        case D::kDropDownMenuKind: {
            const auto& menu = static_cast<const D::TBUIDropDownMenuControl&>(control);
            record.fText = menu.fSelectedText;
            record.fSelectedIndex = menu.fSelectedIndex;
            for (const PMString& item : menu.fItems) record.fMenuItems.push_back(item);
            break;
        }
        case D::kCheckBoxKind:
            record.fText = control.fTitle;
            record.fState = static_cast<const D::TBUICheckBoxControl&>(control).fState ? 1 : 0;
            break;
        case D::kHyperLinkKind:
            record.fText = control.fTitle;
            record.fAlign = control.fAlignment;
            record.fHyperlink = static_cast<const D::TBUIHyperLinkStaticControl&>(control).fURL;
            break;
        case D::kStaticKind:
            record.fText = control.fTitle;
            record.fAlign = control.fAlignment;
            break;
        default:
            record.fText = control.fTitle;
            break;
    }
}

// Stores one widget's value into its data and its control (edit, password, menu, check box).
void OpsStoreValue(ITBUIUtils* utils, TBUIWidgetClass* widget, D::TBUIControl* control)
{
    const WidgetID w = widget->GetWidgetID();
    TBUIWidgetData* data = widget->GetData();
    switch (widget->GetType()) {
        case D::kEditKind:
        case D::kEditPasswordKind: {
            auto* edit = dynamic_cast<D::TBUIEditControl*>(control);
            // The widget's data is updated even if the cast above gave null; the control is
            // updated only if it has the matching type.
            data->fText = TBUIUntranslated(utils->GetText(w));
            if (edit) edit->fContent = data->fText;
            break;
        }
        case D::kDropDownMenuKind: {
            auto* menu = dynamic_cast<D::TBUIDropDownMenuControl*>(control);
            data->fText = TBUIUntranslated(utils->GetSelectedString(w));
            const int32 index = utils->GetSelectedIndex(w);
            // The utilities count from 0 and the description from 1: the third item, index 2, is
            // stored as 3. A negative index, meaning no selection, becomes -1 and not 0.
            data->fSelectedIndex = index >= 0 ? index + 1 : -1;
            if (menu) {
                menu->fSelectedText = data->fText;
                menu->fSelectedIndex = data->fSelectedIndex;
            }
            break;
        }
        case D::kCheckBoxKind: {
            auto* box = dynamic_cast<D::TBUICheckBoxControl*>(control);
            data->fState = utils->IsChecked(w) ? 1 : 0;
            if (box) box->fState = data->fState ? kTrue : kFalse;
            break;
        }
        default:
            break;
    }
}

void OpsShowError(const PMString& error)
{
    CAlert::ErrorAlert(TBUIUntranslated(error));
}

// Runs `script` (a global's name) or `reference` with the dialog's record as its argument; the
// variables the run leaves (the function's result) in `variables`.
bool OpsRun(ITBGenericDlgData* data, const PMString& script, int32 reference, ITBUtils::Variables& variables,
            PMString& error)
{
    Utils<ITBUtils> utils;
    TBLUARunValues::Variable dialog;
    dialog.fName = PMString("dialog");
    dialog.fType = TBLUARunValues::kMethodDialogData;
    dialog.fPointer = data->GetDlgData();
    // Both callers pass an empty list, so the dialog is the one argument the script gets.
    variables.push_back(dialog);
    PMString name(script);
    if (!utils) {
        error = PMString("method ");
        error.Append(name);
        error.Append(" failed.");
        return false;
    }
    // A nonzero return means success. Name and reference are both handed on; the callers check
    // beforehand that at least one of them is set.
    return utils->RunLUAMethod(data->GetLuaState(), name, reference, variables, error, nullptr, kFalse) != 0;
}

}  // namespace

// Builds the widgets in the order of the controls; each is configured, created and then added to
// the dialog data. Controls that are null or outside the range from kEditKind to kCustomKind are
// skipped. The counter starts again at kScriptDialogFirstWidgetID on each call, so the IDs follow
// from the order and kinds of the controls.
void TBUIScriptDialogOps::BuildDialogWidgets(IPMUnknown* boss)
{
    InterfacePtr<IPanelControlData> panel(boss, IID_IPANELCONTROLDATA);
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!panel || !data) return;
    InterfacePtr<ITBEPanoramaData> panorama(boss, IID_ITBEPANORAMADATA);
    uint32 counter = kScriptDialogFirstWidgetID;
    TBUIWidgetData record;
    for (int32 i = 0; i < data->GetControlCount(); ++i) {
        D::TBUIControl* control = data->GetControl(i);
        if (!control || control->fKind < D::kEditKind || control->fKind > D::kCustomKind) continue;
        OpsFillRecord(*control, record);
        // Has to come before the widget is made: it may write the control's bounds, which
        // OpsMakeWidget reads.
        if (control->fKind == D::kOKButtonKind || control->fKind == D::kCancelButtonKind)
            PlaceDefaultButton(boss, control);
        // Owned here until the data takes it over, so leaving the loop body early does not leak
        // the widget.
        std::unique_ptr<TBUIWidgetClass> widget(OpsMakeWidget(panel, *control, record, counter));
        if (!widget) continue;
        if (control->fKind == D::kCustomKind) {
            const auto* custom = static_cast<const D::TBUICustomControl*>(control);
            widget->SetEnabled(control->fEnabled);
            widget->SetVisible(control->fVisible);
            widget->SetVScroll(custom->fVerticalScrollBar);
            widget->SetMultiSelect(custom->fMultipleSelection);
            widget->SetSingleSelect(custom->fSingleSelection);
            widget->SetStepAmount(custom->fStepAmount);
        } else {
            if (control->fKind != D::kGroupKind && control->fKind != D::kSeparatorKind) {
                widget->SetScript(control->fCallbackScript);
                widget->SetScriptRef(control->fCallback);
            }
            widget->SetEnabled(control->fEnabled);
            widget->SetVisible(control->fVisible);
        }
        // Only widgets already added can be found, so a parent must stand before its children in
        // the description. An unknown name leaves the parent unset, and a group's own parent name
        // is ignored.
        if (control->fKind != D::kGroupKind && !control->fParentID.empty())
            if (const TBUIWidgetClass* parent = FindWidgetByName(boss, control->fParentID))
                widget->SetParentWidgetID(parent->GetWidgetID());
        // Scripts, flags and parent are set above so that they are in place when the widget is
        // created.
        widget->Create();
        // Ownership passes to the dialog data's list, from which DeleteDialogWidgets deletes the
        // widget.
        TBUIWidgetClass* built = widget.release();
        data->AddWidget(built);
        // The panorama holds the rows and their selection, so it needs the selection modes and the
        // step as well as the widget.
        if (control->fKind == D::kCustomKind && panorama) {
            panorama->SetMultiSelect(built->GetMultiSelect());
            panorama->SetSingleSelect(built->GetSingleSelect());
            panorama->SetStepAmount(built->GetStepAmount());
        }
        // Reached only for a widget that was built, so skipped controls leave no gap in the IDs.
        if (OpsTakesCounter(control->fKind)) ++counter;
    }
}

// Gives an OK or Cancel button a standard place at the bottom right of the dialog panel, but only
// if all four of its bounds are zero; a frame set by the description is kept. The result is
// written into the control itself.
void TBUIScriptDialogOps::PlaceDefaultButton(IPMUnknown* boss, D::TBUIControl* control)
{
    if (!control || (control->fKind != D::kOKButtonKind && control->fKind != D::kCancelButtonKind)) return;
    PMRect& frame = control->fBounds;
    if (!OpsIsZero(frame.Top()) || !OpsIsZero(frame.Left()) || !OpsIsZero(frame.Right()) ||
        !OpsIsZero(frame.Bottom()))
        return;
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    IControlView* panel = data ? data->GetDialogPanel() : nullptr;
    if (!panel) return;
    const PMRect panelFrame = panel->GetFrame();
    // In a panel whose right edge is 400 and bottom edge 300, both buttons run from 268 down to
    // 288; OK spans 304 to 384 and Cancel 214 to 294, which leaves 10 between them.
    const PMReal right = panelFrame.Right() - 16;
    const PMReal bottom = panelFrame.Bottom() - 12;
    const PMReal top = bottom - 20;
    if (control->fKind == D::kOKButtonKind)
        frame = PMRect(right - 80, top, right, bottom);
    else
        frame = PMRect(right - 80 - 10 - 80, top, right - 80 - 10, bottom);
}

// Looks a widget up by its description ID without regard to case and returns the first match, or
// null. With duplicate IDs the later widget is not found, and an empty name matches a widget that
// has no ID, so callers with an optional name check it first. The dialog data keeps ownership: the
// pointer is good until DeleteDialogWidgets runs.
TBUIWidgetClass* TBUIScriptDialogOps::FindWidgetByName(IPMUnknown* boss, const std::string& name)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data) return nullptr;
    const std::string wanted = OpsLower(name);
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) {
        TBUIWidgetClass* widget = data->GetWidget(i);
        if (widget && OpsLower(widget->GetData()->fID) == wanted) return widget;
    }
    return nullptr;
}

void TBUIScriptDialogOps::AttachToDialogWidgets(AbstractDialogObserver* observer)
{
    OpsAttach(observer, true);
}

void TBUIScriptDialogOps::DetachFromDialogWidgets(AbstractDialogObserver* observer)
{
    OpsAttach(observer, false);
}

// Applies the queued row drawings once a custom widget is found, then the rows its control wants
// selected. Widgets and controls are paired by their position in the two lists.
void TBUIScriptDialogOps::ApplyInitialCustomDraws(IPMUnknown* boss)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data) return;
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) {
        const TBUIWidgetClass* widget = data->GetWidget(i);
        const auto* control = dynamic_cast<const D::TBUICustomControl*>(data->GetControl(i));
        if (!widget || !control || widget->GetType() != D::kCustomKind) continue;
        for (int32 j = 0; j < data->GetCustomDrawCount(); ++j) ApplyCustomDrawControl(boss, data->GetCustomDraw(j));
        const K2Vector<int32>& selected = control->fSelectedRows;
        // The rows have to be there before they can be selected. kFalse leaves the redraw to the
        // refresh that follows.
        SelectCustomRows(boss, std::vector<int32>(selected.begin(), selected.end()), kFalse);
        RefreshCustomWidget(boss);
        // Emptied here so that a further custom widget does not add the same rows again.
        data->ClearCustomDraws();
    }
}

// Carries out one row command on the boss's panorama: add or insert a row, remove one, or remove
// all. It does not redraw, so that callers can refresh once after a batch.
void TBUIScriptDialogOps::ApplyCustomDrawControl(IPMUnknown* boss, const D::TBUIControl* control)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    InterfacePtr<ITBEPanoramaData> panorama(boss, IID_ITBEPANORAMADATA);
    if (!data || !panorama || !control) return;
    switch (control->fKind) {
        case 13:
        case D::kCustomDrawKind: {
            auto* item = new TBEPanorama;
            item->SetID(control->fID);
            // The cast drops the fraction: bounds from 10 to 34.7 give a height of 24.
            item->SetHeight(static_cast<int32>(ToDouble(control->fBounds.Bottom() - control->fBounds.Top())));
            item->SetLuaState(data->GetLuaState());
            item->SetDrawMethod(control->fCallbackScript);
            item->SetDrawMethodRef(control->fCallback);
            item->SetClickMethod(control->fClickScript);
            item->SetClickMethodRef(control->fClickCallback);
            item->SetDoubleClickMethod(control->fDoubleClickScript);
            item->SetDoubleClickMethodRef(control->fDoubleClickCallback);
            item->SetTableRef(control->fRowTable);
            // Row numbers count from 1, so row 3 is inserted at position 2. A row number of 0 or
            // less appends, and kind 13 appends whatever its row number is.
            if (control->fKind == D::kCustomDrawKind && control->fRowIndex > 0)
                panorama->InsertPanorama(control->fRowIndex - 1, item);
            else
                panorama->AddPanorama(item);
            break;
        }
        case D::kCustomDrawRemoveKind:
            // Without a positive row number the row is looked up by its ID, and an ID that is not
            // found removes nothing. Otherwise the number counts from 1: row 1 removes position 0.
            if (control->fRowIndex < 1) {
                if (ITBEPanorama* item = panorama->FindPanoramaByID(control->fID)) panorama->RemovePanorama(item);
            } else {
                panorama->RemovePanoramaAt(static_cast<uint32>(control->fRowIndex - 1));
            }
            break;
        case D::kCustomDrawEmptyKind:
            panorama->RemoveAll();
            break;
        default:
            break;
    }
}

// Replaces the selection with the given rows, counted from 1: rows 2 and 5 select positions 1 and
// 4. An empty list leaves the present selection as it is instead of clearing it.
void TBUIScriptDialogOps::SelectCustomRows(IPMUnknown* boss, const std::vector<int32>& rows, bool16 refresh)
{
    InterfacePtr<ITBEPanoramaData> panorama(boss, IID_ITBEPANORAMADATA);
    if (rows.empty() || !panorama) return;
    panorama->ClearSelection();
    for (int32 row : rows) panorama->Select(row - 1, kFalse);
    if (refresh) panorama->Refresh(kTrue);
}

void TBUIScriptDialogOps::RefreshCustomWidget(IPMUnknown* boss)
{
    InterfacePtr<ITBEPanoramaData> panorama(boss, IID_ITBEPANORAMADATA);
    if (panorama) panorama->Refresh(kTrue);
}

// Reads the state of all widgets back into the description, pairing widget and control by their
// position in the two lists. Validation, OK and ApplyPendingUpdates all rely on it.
void TBUIScriptDialogOps::StoreWidgetValues(IPMUnknown* boss)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!utils || !data) return;
    InterfacePtr<ITBEPanoramaData> panorama(boss, IID_ITBEPANORAMADATA);
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) {
        TBUIWidgetClass* widget = data->GetWidget(i);
        D::TBUIControl* control = data->GetControl(i);
        if (!widget || !control) continue;
        // Both flags come from the widget object, not from the view on screen, so whoever changes
        // the view must also set them on the object.
        control->fEnabled = widget->GetEnabled();
        control->fVisible = widget->GetVisible();
        if (widget->GetType() == D::kCustomKind) {
            std::vector<int32> rows;
            // Without a panorama the list stays empty, and the control's stored selection is
            // emptied with it.
            if (panorama) panorama->GetSelection(rows);
            if (auto* custom = dynamic_cast<D::TBUICustomControl*>(control))
                custom->fSelectedRows = K2Vector<int32>(rows.begin(), rows.end());
            continue;
        }
        OpsStoreValue(utils, widget, control);
    }
}

// Stores just the widgets whose ID equals this one's, here with case counting. The walk goes on
// after a match, so widgets that share an ID are all stored.
void TBUIScriptDialogOps::StoreWidgetValue(IPMUnknown* boss, const TBUIWidgetClass* widget)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!utils || !data || !widget) return;
    const std::string id = widget->GetData()->fID;
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) {
        TBUIWidgetClass* each = data->GetWidget(i);
        D::TBUIControl* control = data->GetControl(i);
        if (each && control && each->GetData()->fID == id) OpsStoreValue(utils, each, control);
    }
}

void TBUIScriptDialogOps::SetDialogTitle(IPMUnknown* boss)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
    if (!data || !parent) return;
    InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
    const PMString title = data->GetTitle();
    // An empty title leaves the window's present title alone.
    if (window && !title.empty()) window->SetTitle(TBUIUntranslated(title));
}

void TBUIScriptDialogOps::DeleteDialogWidgets(IPMUnknown* boss)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data) return;
    for (int32 i = 0; i < data->GetWidgetCount(); ++i) delete data->GetWidget(i);
    // The list still holds the deleted pointers at this point; clearing it keeps later walks from
    // using them.
    data->ClearWidgets();
}

void TBUIScriptDialogOps::ApplyScriptDialog(IPMUnknown* boss)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data) return;
    data->SetResult(1);
    // The values are read through the widgets, so this has to come before they are deleted.
    StoreWidgetValues(boss);
    DeleteDialogWidgets(boss);
}

// Sets result 0, against the 1 of ApplyScriptDialog, and does not read the widgets a last time.
// Values that earlier changes stored in the description are not rolled back here.
void TBUIScriptDialogOps::CancelScriptDialog(IPMUnknown* boss)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data) return;
    data->SetResult(0);
    DeleteDialogWidgets(boss);
}

// Runs the widget's script by name or reference, shows an alert if it fails and then applies the
// queued changes. A widget with neither a name nor a positive reference has no callback, and
// nothing happens.
void TBUIScriptDialogOps::RunWidgetCallback(IPMUnknown* boss, TBUIWidgetClass* widget)
{
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!data || !widget) return;
    const PMString script = widget->GetScript();
    if (script.empty() && widget->GetScriptRef() < 1) return;
    auto& running = OpsRunningCallbacks();
    if (running.count(widget)) return;
    running.insert(widget);
    ITBUtils::Variables variables;
    PMString error;
    if (!OpsRun(data, script, widget->GetScriptRef(), variables, error)) OpsShowError(error);
    // Done after a failure too, as the script may have queued changes before it stopped. The
    // widget is still marked as running, so a change to itself does not start its callback again.
    ApplyPendingUpdates(boss);
    running.erase(widget);
}

// Works through the queued changes in order and dispatches each by its kind and by the type of the
// widget it names. If the utilities or the data are missing, the queue is left untouched.
void TBUIScriptDialogOps::ApplyPendingUpdates(IPMUnknown* boss)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!utils || !data) return;
    // Taken out before any is applied: applying one can run another callback, whose own
    // changes arrive and are applied meanwhile.
    D::Controls pending;
    // From here on this method owns the entries and deletes them at the end, so a step added in
    // between must not return early.
    pending.swap(*data->GetUpdates());
    bool drawn = false;
    for (const D::TBUIControl* change : pending) {
        if (!change) continue;
        // The range test relies on the custom draw kinds standing together in the enumeration. A
        // row command names its target in `fOwnerID`; if that is not a custom widget, the command
        // is dropped.
        if (change->fKind >= D::kCustomDrawKind && change->fKind <= D::kCustomDrawEmptyKind) {
            const TBUIWidgetClass* custom = FindWidgetByName(boss, change->fOwnerID);
            if (custom && custom->GetType() == D::kCustomKind) {
                ApplyCustomDrawControl(boss, change);
                // One refresh after the loop then serves all row commands of the batch.
                drawn = true;
            }
            continue;
        }
        if (change->fKind != D::kUpdateKind) continue;
        const auto* update = static_cast<const D::TBUIUpdateControl*>(change);
        TBUIWidgetClass* widget = FindWidgetByName(boss, update->fID);
        if (!widget) continue;
        const WidgetID w = widget->GetWidgetID();
        const int32 mask = update->fChangeMask;
        switch (widget->GetType()) {
            case D::kEditKind:
            case D::kEditPasswordKind:
                // The mask and not the text tells whether there is new content, so a script can
                // also set an empty text.
                if (mask & D::kContentChange) {
                    widget->GetData()->fText = update->fText;
                    utils->SetUntranslatedText(w, update->fText, kTrue);
                }
                break;
            case D::kDropDownMenuKind:
                // New items replace the whole list and go in before the selection below, which
                // refers to them. An empty item list is ignored even if its bit is set.
                if (!update->fMenuItems.empty() && (mask & D::kMenuItemsChange)) {
                    utils->ClearList(w);
                    K2Vector<PMString> items;
                    for (const PMString& item : update->fMenuItems) items.push_back(TBUIUntranslated(item));
                    utils->AddStrings(w, items, kFalse);
                }
                // Text and index do not depend on the mask: a non-empty text or a positive index
                // is enough. If both are given, the index is applied last and decides; index 3
                // selects position 2.
                if (!update->fText.empty()) {
                    utils->SelectString(w, update->fText, kTrue, kFalse);
                    widget->GetData()->fText = update->fText;
                }
                if (update->fSelectedIndex > 0) {
                    utils->SelectIndex(w, update->fSelectedIndex - 1, kTrue, kFalse);
                    widget->GetData()->fSelectedIndex = update->fSelectedIndex;
                }
                break;
            case D::kCheckBoxKind:
                if (mask & D::kStateChange) {
                    utils->SetChecked(w, update->fState, kTrue);
                    widget->GetData()->fState = update->fState ? 1 : 0;
                }
                break;
            case D::kCustomKind:
                // As with menu items, an empty row list changes nothing even if its bit is set, so
                // an update cannot clear the selection this way.
                if (!update->fSelectedRows.empty() && (mask & D::kSelectedRowsChange))
                    SelectCustomRows(boss,
                                     std::vector<int32>(update->fSelectedRows.begin(), update->fSelectedRows.end()),
                                     kTrue);
                break;
            default:
                break;
        }
        // Groups, separators and hyperlinks take the two flags as every other widget does.
        ApplyEnabledUpdate(boss, widget, update);
        ApplyVisibleUpdate(boss, widget, update);
    }
    if (drawn) RefreshCustomWidget(boss);
    for (D::TBUIControl* change : pending) delete change;
    // Brings the controls into line with the widgets. An update that selects a menu item by text
    // alone sets only `fText` above; reading the widget back also gives the matching index, such
    // as 2 for the second item.
    StoreWidgetValues(boss);
}

// Sets the flag on screen and in the widget object, because StoreWidgetValues later copies the
// object's flag into the control. Without the change bit the present state stays.
void TBUIScriptDialogOps::ApplyEnabledUpdate(IPMUnknown* boss, TBUIWidgetClass* widget,
                                             const D::TBUIUpdateControl* update)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    if (!utils || !widget || !update || !(update->fChangeMask & D::kEnabledChange)) return;
    utils->EnableWidget(widget->GetWidgetID(), update->fEnabled);
    widget->SetEnabled(update->fEnabled ? 1 : 0);
}

// Works as ApplyEnabledUpdate does, for the visible flag. The two bits are independent, so one
// update can change either or both.
void TBUIScriptDialogOps::ApplyVisibleUpdate(IPMUnknown* boss, TBUIWidgetClass* widget,
                                             const D::TBUIUpdateControl* update)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    if (!utils || !widget || !update || !(update->fChangeMask & D::kVisibleChange)) return;
    utils->ShowWidget(widget->GetWidgetID(), update->fVisible);
    widget->SetVisible(update->fVisible ? 1 : 0);
}

// Returns 0 to accept the dialog, or the ID of the widget that holds it back. Without a validation
// script the dialog is accepted as soon as its values are stored.
WidgetID TBUIScriptDialogOps::ValidateScriptDialog(IPMUnknown* boss)
{
    InterfacePtr<ITBUIUtils> utils(boss, IID_ITBUIUTILS);
    InterfacePtr<ITBGenericDlgData> data(boss, IID_ITBGENERICDLGDATA);
    if (!utils || !data) return WidgetID(0);
    // Stored first, so that the description holds the present values when the script runs.
    StoreWidgetValues(boss);
    const PMString script = data->GetValidateScript();
    const int32 reference = data->GetValidateRef();
    if (reference < 1 && script.empty()) return WidgetID(0);
    ITBUtils::Variables variables;
    PMString error;
    WidgetID result(0);
    if (OpsRun(data, script, reference, variables, error)) {
        // The script objects by returning a widget's name as text in the first variable. An empty
        // text, a value of another type or a name that fits no widget leaves the result at 0.
        if (!variables.empty() && variables[0].fType == TBLUARunValues::kVariableText &&
            !variables[0].fText.empty())
            if (const TBUIWidgetClass* widget = FindWidgetByName(boss, variables[0].fText.GetUTF8String()))
                result = widget->GetWidgetID();
    } else {
        OpsShowError(error);
        // A validation that could not answer accepts nothing: the dialog stays open on its OK
        // button, and Cancel still closes it.
        result = kOKButtonWidgetID;
    }
    // Changes the script queued are applied whether it accepted, objected or failed; they do not
    // alter the result already chosen.
    ApplyPendingUpdates(boss);
    return result;
}
