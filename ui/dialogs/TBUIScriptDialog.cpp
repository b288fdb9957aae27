/*
 * Shows a dialog described by a script's list of controls, runs the script's callbacks while it is
 * open and hands the values back. TBUIScriptDialog::Show copies the caller's data into fLive,
 * builds the widgets, waits for the dialog to close and copies fLive back. The controller,
 * observer and list classes look up their dialog among the open ones, by panel or by widget.
 * Values pass from the widgets into fLive through ReadValues before a callback runs, and changes a
 * script requests pass to the widgets through ApplyChanges.
 */
#include "TBUIScriptDialog.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUtils.h"
#include "TBLUARunValues.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IDropDownListController.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/RsrcSpec.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cctype>

REGISTER_IMPLEMENTATION(TBUIScriptDialogController, kTBUIScriptDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIScriptDialogObserver, kTBUIScriptDialogObserverImpl)
REGISTER_IMPLEMENTATION(TBUIScriptListView, kTBUIScriptListViewImpl)
REGISTER_IMPLEMENTATION(TBUIScriptListEventHandler, kTBUIScriptListEventHandlerImpl)

namespace {

using D = ITBGenericDlgData;
using Variables = ITBUtils::Variables;
using Variable = TBLUARunValues::Variable;

// Height of a script-drawn row that gives none. PaintRows and ClickRow must use the same one, or a
// click would hit another row than the one drawn there.
constexpr PMReal kDefaultRowHeight = 20;

// Show adds a dialog and its destructor takes it out, so a pointer found here belongs to a living
// dialog. Of, OfPanel and OfList rely on that.
std::vector<TBUIScriptDialog*>& ShownDialogs()
{
    static std::vector<TBUIScriptDialog*> shown;
    return shown;
}

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, which bytes above 127 become where
    // char is signed, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Text from a script is shown as it stands; marked as not translatable, it is not taken for a key
// into the string tables.
PMString Untranslated(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

// A kind without a widget gives kInvalidClass, for which MakeWidget makes nothing.
ClassID ClassOf(int32 kind)
{
    switch (kind) {
        case D::kEditKind:
            return kEditBoxWidgetBoss;
        case D::kButtonKind:
        case D::kOKButtonKind:
            return kButtonWidgetBoss;
        case D::kCancelButtonKind:
            return kCancelButtonWidgetBoss;
        case D::kStaticKind:
            return kStaticTextWidgetBoss;
        case D::kDropDownMenuKind:
            return kDropDownListWidgetBoss;
        case D::kCheckBoxKind:
            return kCheckBoxWidgetBoss;
        case D::kGroupKind:
            return kGroupPanelWidgetBoss;
        case D::kSeparatorKind:
            return kSeparatorWidgetBoss;
        case D::kEditPasswordKind:
            return kPasswordEditBoxWidgetBoss;
        case D::kHyperLinkKind:
            return kHyperlinkTextWidgetBoss;
        case D::kCustomKind:
            return kTBUIScriptListWidgetBoss;
        default:
            return kInvalidClass;
    }
}

// The protocol a widget is watched on: that of the data it has.
PMIID ProtocolOf(const IPMUnknown* widget)
{
    // The order decides for a widget with more than one kind of data: a check box that also holds
    // its title as text is watched for its state, because that comes first. WidgetChanged waits
    // for the messages that belong to this choice.
    for (PMIID iid :
         {IID_ITRISTATECONTROLDATA, IID_IBOOLEANCONTROLDATA, IID_ISTRINGLISTCONTROLDATA, IID_ITEXTCONTROLDATA}) {
        InterfacePtr<IPMUnknown> data(const_cast<IPMUnknown*>(widget), iid);
        if (data) return iid;
    }
    return kInvalidInterfaceID;
}

int32 IndexOf(IStringListControlData* items, const PMString& text)
{
    for (int32 i = 0; items && i < items->Length(); ++i)
        if (items->GetString(i).GetUTF8String() == text.GetUTF8String()) return i;
    return -1;
}

// The text decides when it is in the list; the index is the fallback for an empty or unknown text.
// With entries A, B and C, text "C" with index 0 selects C, and text "X" with index 1 selects B.
// An index outside the list leaves the selection alone.
void SelectMenuEntry(IControlView* widget, const PMString& text, int32 index, bool16 invalidate)
{
    InterfacePtr<IStringListControlData> items(widget, IID_ISTRINGLISTCONTROLDATA);
    InterfacePtr<IDropDownListController> menu(widget, IID_IDROPDOWNLISTCONTROLLER);
    if (!menu) return;
    const int32 byText = text.empty() ? -1 : IndexOf(items, text);
    const int32 chosen = byText >= 0 ? byText : index;
    // The last argument turns the change notice off, as in SetText and SetChecked, so a value set
    // from here does not come back through Update and run the script's callback.
    if (items && chosen >= 0 && chosen < items->Length()) menu->Select(chosen, invalidate, kFalse);
}

void SetItems(IControlView* widget, const K2Vector<PMString>& entries)
{
    InterfacePtr<IStringListControlData> items(widget, IID_ISTRINGLISTCONTROLDATA);
    if (!items) return;
    items->Clear(kFalse, kFalse);
    for (const PMString& entry : entries)
        items->AddString(Untranslated(entry), IStringListControlData::kEnd, kFalse, kFalse);
}

void SetText(IControlView* widget, const PMString& text, bool16 invalidate)
{
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    if (data) data->SetString(Untranslated(text), invalidate, kFalse);
}

void SetChecked(IControlView* widget, bool16 checked, bool16 invalidate)
{
    InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
    if (state)
        state->SetState(checked ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected, invalidate,
                        kFalse);
}

}  // namespace

TBUIScriptDialog::TBUIScriptDialog(IDialog* dialog) : fDialog(dialog) {}

TBUIScriptDialog::~TBUIScriptDialog()
{
    auto& shown = ShownDialogs();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

// The answer tells whether the dialog was shown, not how it was left; that is in fResult, 1 when
// accepted and 0 otherwise. Scripts work on fLive while the dialog is open, and the caller's data
// is overwritten from it at the end.
bool16 TBUIScriptDialog::Show(IGenericDlgData* data)
{
    if (!data) return kFalse;
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog =
        dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIScriptDialogRsrcID),
                                           IDialog::kMovableModal, kTrue, kFalse, kFalse)
                : nullptr;
    if (!dialog) return kFalse;
    auto* shown = new TBUIScriptDialog(dialog);
    shown->fLive.CopyFrom(*data);
    shown->fLive.fShown = kTrue;
    shown->fLive.fResult = 0;
    shown->fLive.fDialog = dialog;
    shown->fLive.fDialogObserver = shown;
    data->fDialog = dialog;
    data->fDialogObserver = shown;
    // Must come before Build and Open, because the observer, the controller and the list view find
    // their dialog through this list.
    ShownDialogs().push_back(shown);
    shown->Build();
    dialog->Open();
    dialog->WaitForDialog();
    data->CopyFrom(shown->fLive);
    // The dialog object is deleted next, so the caller's data must not keep pointers to it; Of
    // then gives nullptr for this data.
    data->fDialog = nullptr;
    data->fDialogObserver = nullptr;
    delete shown;
    return kTrue;
}

// The observer pointer in the data is compared with the open dialogs and not followed, so data
// left over from a closed dialog gives nullptr. The IDialog must agree as well, in case a new
// object has the address of an old one.
TBUIScriptDialog* TBUIScriptDialog::Of(const IGenericDlgData* data)
{
    if (!data || !data->fShown || !data->fDialogObserver) return nullptr;
    for (TBUIScriptDialog* shown : ShownDialogs())
        if (shown == data->fDialogObserver && shown->fDialog == data->fDialog) return shown;
    return nullptr;
}

// Goes from an interface on the dialog's panel, such as the controller or the observer, to the
// view there, and compares that with the panels of the open dialogs.
TBUIScriptDialog* TBUIScriptDialog::OfPanel(const IPMUnknown* panel)
{
    InterfacePtr<IControlView> view(const_cast<IPMUnknown*>(panel), IID_ICONTROLVIEW);
    for (TBUIScriptDialog* shown : ShownDialogs())
        if (view && shown->fDialog->GetDialogPanel() == view.get()) return shown;
    return nullptr;
}

TBUIScriptDialog* TBUIScriptDialog::OfList(const IControlView* list)
{
    for (TBUIScriptDialog* shown : ShownDialogs())
        if (shown->ControlOf(list)) return shown;
    return nullptr;
}

void TBUIScriptDialog::Build()
{
    IControlView* panelView = fDialog->GetDialogPanel();
    // A size of none given keeps the resource's.
    if (fLive.fSize.X() > 0 && fLive.fSize.Y() > 0) {
        PMRect frame = panelView->GetFrame();
        frame.Right() = frame.Left() + fLive.fSize.X();
        frame.Bottom() = frame.Top() + fLive.fSize.Y();
        panelView->SetFrame(frame, kTrue);
    }
    InterfacePtr<IWidgetParent> parent(panelView, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (window) window->SetTitle(Untranslated(fLive.fTitle));
    int32 position = 0;
    bool ok = false, cancel = false;
    for (D::TBUIControl* control : fLive.fControls) {
        WidgetID id(kFirstWidgetID + static_cast<uint32>(position));
        // The first OK and the first Cancel button get the dialog's own ids, which Update treats
        // as closing; a second one keeps a numbered id. The position counts on regardless, so the
        // third control has number kFirstWidgetID + 2 set aside for it whatever stands before it.
        if (control->fKind == D::kOKButtonKind && !ok) {
            id = kOKButtonWidgetID;
            ok = true;
        } else if (control->fKind == D::kCancelButtonKind && !cancel) {
            id = kCancelButtonWidgetID;
            cancel = true;
        }
        // The two maps translate between script names and widget ids in both directions. They must
        // be filled before MakeWidget, which takes the widget's id from there. Of two controls
        // with the same name, the later one takes over the name.
        fWidgetIDs[control->fID] = id;
        fWidgetNames[id.Get()] = control->fID;
        MakeWidget(*control, position++);
    }
}

// The dialog places the OK and Cancel buttons the script did not place: at the bottom right,
// Cancel left of OK, in the room the automatic size leaves below the widgets.
PMRect TBUIScriptDialog::FrameOf(const D::TBUIControl& control) const
{
    const PMRect& bounds = control.fBounds;
    // A right or a bottom edge above 0 is enough to count as placed and keep the script's bounds.
    const bool unplaced = bounds.Right() <= 0 && bounds.Bottom() <= 0;
    if (!unplaced || (control.fKind != D::kOKButtonKind && control.fKind != D::kCancelButtonKind)) return bounds;
    const PMRect panel = fDialog->GetDialogPanel()->GetFrame();
    // In a panel of 400 by 300, OK spans 312 to 392 across and 274 to 294 down. Cancel is moved
    // left by 90 and spans 222 to 302, which leaves a gap of 10 between them.
    const PMReal right = panel.Width() - 8 - (control.fKind == D::kCancelButtonKind ? 90 : 0);
    const PMReal bottom = panel.Height() - 6;
    return PMRect(right - 80, bottom - 20, right, bottom);
}

// Creates the widget, fills it from the control's description and adds it to its holder last, so
// the values are set without a redraw. A kind without a widget class gives nullptr, and the rest
// of the dialog is still built.
IControlView* TBUIScriptDialog::MakeWidget(D::TBUIControl& control, int32)
{
    const ClassID cls = ClassOf(control.fKind);
    if (cls == kInvalidClass) return nullptr;
    InterfacePtr<IControlView> view(static_cast<IControlView*>(CreateObject(cls, IID_ICONTROLVIEW)));
    if (!view) return nullptr;
    view->SetWidgetID(fWidgetIDs[control.fID]);
    view->SetRsrcPluginID(kTBUIPluginID);
    view->SetRsrcID(kTBUIScriptDialogRsrcID);
    view->SetFrame(FrameOf(control), kFalse);
    // An edit box takes its content, even an empty one, and not its title. Other widgets take the
    // title, and keep the text they have when it is empty.
    if (auto* edit = dynamic_cast<D::TBUIEditControl*>(&control))
        SetText(view, edit->fContent, kFalse);
    else if (!control.fTitle.empty())
        SetText(view, control.fTitle, kFalse);
    if (auto* menu = dynamic_cast<D::TBUIDropDownMenuControl*>(&control)) {
        SetItems(view, menu->fItems);
        SelectMenuEntry(view, menu->fSelectedText, menu->fSelectedIndex, kFalse);
    }
    if (auto* box = dynamic_cast<D::TBUICheckBoxControl*>(&control)) SetChecked(view, box->fState, kFalse);
    view->Show(control.fVisible);
    view->Enable(control.fEnabled, kFalse);
    view->DoPostCreate();
    // A widget goes into the group it names, else into the dialog.
    InterfacePtr<IPanelControlData> holder(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    if (!control.fParentID.empty()) {
        // The group is looked up among the widgets already made, so it must stand before its
        // members in the list of controls; a member that comes earlier lands in the dialog itself.
        IControlView* group = WidgetOf(Lower(control.fParentID));
        const D::TBUIControl* groupControl = group ? ControlOf(group) : nullptr;
        InterfacePtr<IPanelControlData> groupPanel(group, IID_IPANELCONTROLDATA);
        // The reference moves from groupPanel to holder; forget keeps it from being released
        // twice.
        if (groupControl && groupControl->fKind == D::kGroupKind && groupPanel) holder.reset(groupPanel.forget());
    }
    if (holder) holder->AddWidget(view, -1, kFalse);
    return view;
}

// The name must match exactly, so MakeWidget and Redraw lower the parent and owner names before
// they ask.
IControlView* TBUIScriptDialog::WidgetOf(const std::string& id) const
{
    const auto found = fWidgetIDs.find(id);
    if (found == fWidgetIDs.end()) return nullptr;
    InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(found->second) : nullptr;
}

D::TBUIControl* TBUIScriptDialog::ControlOf(const IControlView* widget) const
{
    if (!widget) return nullptr;
    const auto name = fWidgetNames.find(widget->GetWidgetID().Get());
    // Numbering starts at the same value in each dialog, so an id alone does not tell whose widget
    // it is. The widget found here under that name must be this very one; OfList depends on this
    // to pick the right dialog.
    if (name == fWidgetNames.end() || WidgetOf(name->second) != widget) return nullptr;
    return fLive.FindControl(name->second);
}

// fCustomRows can mix rows of several lists; this picks those of one list, in drawing order. A
// row's place in the result plus 1 is the row number used in requests and passed to the script.
std::vector<D::TBUIControl*> TBUIScriptDialog::RowsOf(const std::string& list) const
{
    std::vector<D::TBUIControl*> rows;
    for (D::TBUIControl* row : fLive.fCustomRows)
        if (Lower(row->fOwnerID) == Lower(list)) rows.push_back(row);
    return rows;
}

std::vector<std::string> TBUIScriptDialog::RowIDs() const
{
    std::vector<std::string> ids;
    for (const D::TBUIControl* row : fLive.fCustomRows) ids.push_back(row->fID);
    return ids;
}

// Brings fLive up to date with the widgets, so that callbacks and the final result see what the
// user entered. A control without a widget keeps the values it had.
void TBUIScriptDialog::ReadValues()
{
    for (D::TBUIControl* control : fLive.fControls) {
        IControlView* widget = WidgetOf(control->fID);
        if (!widget) continue;
        control->fVisible = widget->IsVisible();
        control->fEnabled = widget->IsEnabled();
        if (auto* edit = dynamic_cast<D::TBUIEditControl*>(control)) {
            InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
            if (text) edit->fContent = Untranslated(text->GetString());
        }
        if (auto* menu = dynamic_cast<D::TBUIDropDownMenuControl*>(control)) {
            InterfacePtr<IDropDownListController> chosen(widget, IID_IDROPDOWNLISTCONTROLLER);
            InterfacePtr<IStringListControlData> items(widget, IID_ISTRINGLISTCONTROLDATA);
            const int32 index = chosen ? chosen->GetSelected() : -1;
            // Without a selection the index is -1 and the text empty, so an earlier choice does
            // not linger.
            menu->fSelectedIndex = index;
            menu->fSelectedText =
                items && index >= 0 && index < items->Length() ? Untranslated(items->GetString(index)) : PMString();
        }
        if (auto* box = dynamic_cast<D::TBUICheckBoxControl*>(control)) {
            InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
            if (state) box->fState = state->IsSelected();
        }
    }
}

void TBUIScriptDialog::Redraw(const std::string& list)
{
    if (IControlView* widget = WidgetOf(Lower(list))) widget->Invalidate();
}

// Applies just the parts named in the change mask, and nothing at all when the control or its
// widget is missing.
void TBUIScriptDialog::ApplyUpdate(const D::TBUIUpdateControl& update)
{
    D::TBUIControl* control = fLive.FindControl(update.fID);
    IControlView* widget = WidgetOf(update.fID);
    if (!control || !widget) return;
    const int32 mask = update.fChangeMask;
    if (mask & D::kVisibleChange) {
        widget->Show(update.fVisible);
        control->fVisible = update.fVisible;
    }
    if (mask & D::kEnabledChange) {
        widget->Enable(update.fEnabled);
        control->fEnabled = update.fEnabled;
    }
    if (mask & D::kStateChange) SetChecked(widget, update.fState, kTrue);
    // The entries are replaced before the selection is applied, so an update with both selects in
    // the new list.
    if (mask & D::kMenuItemsChange) {
        SetItems(widget, update.fMenuItems);
        if (auto* menu = dynamic_cast<D::TBUIDropDownMenuControl*>(control)) menu->fItems = update.fMenuItems;
    }
    // fText serves two purposes: here it names the entry to select, and under kContentChange it is
    // the new text of the widget.
    if (mask & D::kSelectionChange) SelectMenuEntry(widget, update.fText, update.fSelectedIndex, kTrue);
    if (mask & D::kContentChange) SetText(widget, update.fText, kTrue);
    if (mask & D::kSelectedRowsChange) {
        // ReadValues does not fetch the selected rows from the widget, so they are written to the
        // control directly. The redraw lets the rows' draw methods run again.
        if (auto* list = dynamic_cast<D::TBUICustomControl*>(control)) list->fSelectedRows = update.fSelectedRows;
        widget->Invalidate();
    }
    // State, selection and text were set on the widget alone; this brings them into fLive as the
    // widget took them.
    ReadValues();
}

void TBUIScriptDialog::ApplyChanges(IGenericDlgData& data)
{
    IGenericDlgData::Controls requests;
    // The swap empties the pending list first, so a request is carried out once. From here on this
    // function owns the requests and deletes them at the end of their turn, except for a new row.
    requests.swap(data.fPendingChanges);
    for (D::TBUIControl* request : requests) {
        if (request->fKind == D::kUpdateKind) {
            ApplyUpdate(*static_cast<D::TBUIUpdateControl*>(request));
        } else if (request->fKind == D::kCustomDrawKind) {
            const std::vector<D::TBUIControl*> rows = RowsOf(request->fOwnerID);
            // Numbers count from 1 within one list, while fCustomRows can mix several, so the
            // number is turned into a row and the row into a position. For a list with rows a, b
            // and c, number 2 inserts before b, and 0 or 4 appends.
            auto at = fLive.fCustomRows.end();
            if (request->fRowIndex >= 1 && static_cast<size_t>(request->fRowIndex) <= rows.size())
                at = std::find(fLive.fCustomRows.begin(), fLive.fCustomRows.end(), rows[request->fRowIndex - 1]);
            Redraw(request->fOwnerID);
            // The row is the request itself, kept in the shown dialog's list.
            request->fRowIndex = 0;
            fLive.fCustomRows.insert(at, request);
            // The row now belongs to fCustomRows, so the delete at the end of the loop must be
            // skipped.
            continue;
        } else if (request->fKind == D::kCustomDrawRemoveKind || request->fKind == D::kCustomDrawEmptyKind) {
            const std::vector<D::TBUIControl*> rows = RowsOf(request->fOwnerID);
            std::vector<D::TBUIControl*> going;
            // Emptying takes the rows of the whole list. Removal goes by number when that is in
            // range, else by id without regard to case, and takes out each row of the list that
            // has it.
            if (request->fKind == D::kCustomDrawEmptyKind)
                going = rows;
            else if (request->fRowIndex >= 1 && static_cast<size_t>(request->fRowIndex) <= rows.size())
                going.push_back(rows[request->fRowIndex - 1]);
            else
                for (D::TBUIControl* row : rows)
                    if (Lower(row->fID) == Lower(request->fID)) going.push_back(row);
            // The rows were collected beforehand because erasing shifts the ones behind. Positive
            // references are noted in fDroppedReferences before the row is deleted, since their
            // numbers would be lost with it.
            for (D::TBUIControl* row : going) {
                fLive.fCustomRows.erase(std::find(fLive.fCustomRows.begin(), fLive.fCustomRows.end(), row));
                for (int32 reference : {row->fCallback, row->fClickCallback, row->fDoubleClickCallback, row->fRowTable})
                    if (reference > 0) fLive.fDroppedReferences.push_back(reference);
                delete row;
            }
            Redraw(request->fOwnerID);
        }
        delete request;
    }
}

// The values are read before Close, while the widgets can still be asked.
void TBUIScriptDialog::CloseCancelled()
{
    ReadValues();
    fLive.fResult = 0;
    fDialog->Close(kCancelButtonWidgetID);
}

bool16 TBUIScriptDialog::RunCallback(const PMString& script, int32 reference, PMString* answer)
{
    // With neither a script nor a reference there is nothing that could fail. `answer` stays as
    // the caller set it, and for Validate an empty one means accepted.
    if (script.empty() && reference <= 0) return kTrue;
    Utils<ITBUtils> utils;
    if (!utils || !fLive.fLuaState) return kFalse;
    // The callback gets a pointer to fLive and not to the widgets, so the values there must be
    // fresh before it runs.
    ReadValues();
    Variables variables;
    Variable dialog;
    dialog.fName = PMString("dialog");
    dialog.fType = TBLUARunValues::kMethodDialogData;
    dialog.fPointer = &fLive;
    variables.push_back(dialog);
    PMString name(script);
    PMString error;
    if (!utils->RunLUAMethod(fLive.fLuaState, name, reference, variables, error, nullptr, kFalse)) {
        CAlert::ErrorAlert(Untranslated(error));
        return kFalse;
    }
    if (answer) {
        // Results come back in the same variables. The last text among them is the answer; without
        // a text it stays empty.
        answer->clear();
        for (const Variable& result : variables)
            if (result.fType == TBLUARunValues::kVariableText) *answer = result.fText;
    }
    return kTrue;
}

// kInvalidWidgetID means the fields are valid; another id names the widget to go back to, and the
// dialog stays open. The script's answer is the name of the control at fault, so an empty answer
// accepts.
WidgetID TBUIScriptDialog::Validate()
{
    PMString answer;
    // A validation that fails accepts nothing: the dialog stays open on its OK button.
    if (!RunCallback(fLive.fValidateScript, fLive.fValidateCallback, &answer)) return kOKButtonWidgetID;
    if (answer.empty()) return kInvalidWidgetID;
    const auto found = fWidgetIDs.find(Lower(answer.GetUTF8String()));
    // A name that belongs to no control is still a refusal, so the OK button's id stands in for
    // it.
    return found != fWidgetIDs.end() ? found->second : kOKButtonWidgetID;
}

// Reads the widgets a last time and records how the dialog was left; Show copies both to the
// caller once the wait is over.
void TBUIScriptDialog::Finish(bool16 accepted)
{
    ReadValues();
    fLive.fResult = accepted ? 1 : 0;
}

void TBUIScriptDialog::Attach(TBUIScriptDialogObserver* observer, IPanelControlData* panel)
{
    for (const auto& [name, id] : fWidgetIDs) {
        IControlView* widget = WidgetOf(name);
        const PMIID protocol = widget ? ProtocolOf(widget) : kInvalidInterfaceID;
        if (protocol != kInvalidInterfaceID) observer->AttachToWidget(id, protocol, panel);
    }
}

// Works out the protocol the same way as Attach. The two must stay alike, or an attachment would
// be left behind.
void TBUIScriptDialog::Detach(TBUIScriptDialogObserver* observer, IPanelControlData* panel)
{
    for (const auto& [name, id] : fWidgetIDs) {
        IControlView* widget = WidgetOf(name);
        const PMIID protocol = widget ? ProtocolOf(widget) : kInvalidInterfaceID;
        if (protocol != kInvalidInterfaceID) observer->DetachFromWidget(id, protocol, panel);
    }
}

// Runs the control's callback for the message that means a finished change of its kind, two
// messages for a check box, and drops the others. Groups and script-drawn lists run nothing from
// here; clicks on list rows go through ClickRow.
void TBUIScriptDialog::WidgetChanged(IControlView* widget, MessageID message)
{
    D::TBUIControl* control = ControlOf(widget);
    if (!control) return;
    bool run = false;
    switch (control->fKind) {
        case D::kButtonKind:
        case D::kOKButtonKind:
        case D::kCancelButtonKind:
        case D::kHyperLinkKind:
        case D::kStaticKind:
            // A press is told twice, as pressed and as the true state: the callback runs once.
            run = message == kTrueStateMessage;
            break;
        case D::kCheckBoxKind:
            run = message == kTrueStateMessage || message == kFalseStateMessage;
            break;
        case D::kEditKind:
        case D::kEditPasswordKind:
            run = message == kTextControlChangedMessage;
            break;
        case D::kDropDownMenuKind:
            run = message == kListSelectionChangedMessage;
            break;
        default:
            break;
    }
    if (run) RunCallback(control->fCallbackScript, control->fCallback);
}

// Calls the draw method of one row after the other, from the top down, and gives it the place to
// draw at. Heights of 30, none and 25 put the rows at 0, 30 and 50 below the top of the box.
void TBUIScriptDialog::PaintRows(IControlView* list, IViewPort* viewPort, const RectRegion* updateRegion)
{
    const D::TBUIControl* control = ControlOf(list);
    Utils<ITBUtils> utils;
    if (!control || !utils || !fLive.fLuaState) return;
    AGMGraphicsContext context(viewPort, list, updateRegion);
    IGraphicsPort* port = context.GetGraphicsPort();
    if (!port) return;
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const bool dark = colours && colours->IsDarkInterface();
    const PMRect box = list->GetBBox();
    PMReal top = box.Top();
    int32 index = 0;
    for (const D::TBUIControl* row : RowsOf(control->fID)) {
        ++index;
        const PMReal height = row->fBounds.Bottom() > 0 ? row->fBounds.Bottom() : kDefaultRowHeight;
        // Tops grow from row to row, so once one lies below the box the rest need not be run.
        if (top >= box.Bottom()) break;
        // The row's own table comes first, then the port and the context as named pointers. The
        // context is a local of this paint, so a script must not keep either pointer for later.
        Variables variables(3);
        variables[0].fType = TBLUARunValues::kMethodTableReference;
        variables[0].fInteger = row->fRowTable;
        variables[1].fType = TBLUARunValues::kMethodGlobalPointer;
        variables[1].fName = PMString("port");
        variables[1].fPointer = port;
        variables[2].fType = TBLUARunValues::kMethodGlobalPointer;
        variables[2].fName = PMString("context");
        variables[2].fPointer = &context;
        Variables entries{{PMString("index"), index},
                          {PMString("top"), top},
                          {PMString("left"), box.Left()},
                          {PMString("width"), box.Width()},
                          {PMString("darktheme"), dark}};
        PMString name(row->fCallbackScript);
        PMString error;
        // Saving and restoring around the script keeps the colours, clips or transforms it sets
        // from carrying over to the next row, also when it fails.
        port->gsave();
        const bool16 drawn =
            utils->RunLUAMethod(fLive.fLuaState, name, row->fCallback, variables, error, &entries, kFalse);
        port->grestore();
        // A draw method that fails fails again at every paint: told once per dialog.
        if (!drawn && !fDrawFailureShown) {
            fDrawFailureShown = true;
            CAlert::ErrorAlert(Untranslated(error));
        }
        top += height;
    }
}

// Finds the row by adding up heights as PaintRows does, makes it the one selected row and runs its
// click or double-click method. A click below the last row changes nothing.
void TBUIScriptDialog::ClickRow(IControlView* list, const PMPoint& where, bool16 doubleClick)
{
    auto* control = dynamic_cast<D::TBUICustomControl*>(ControlOf(list));
    Utils<ITBUtils> utils;
    if (!control || !utils) return;
    PMReal top = 0;
    int32 index = 0;
    for (const D::TBUIControl* row : RowsOf(control->fID)) {
        ++index;
        const PMReal height = row->fBounds.Bottom() > 0 ? row->fBounds.Bottom() : kDefaultRowHeight;
        // A row owns its top edge but not its bottom edge: with rows 20 high, 19.5 hits row 1 and
        // 20 hits row 2.
        if (where.Y() >= top && where.Y() < top + height) {
            // Set before the method runs, so the script already finds the new selection in the
            // dialog's data.
            control->fSelectedRows = {index};
            list->Invalidate();
            Variables variables(1);
            variables[0].fType = TBLUARunValues::kMethodTableReference;
            variables[0].fInteger = row->fRowTable;
            Variables entries{{PMString("index"), index}};
            PMString name(doubleClick ? row->fDoubleClickScript : row->fClickScript);
            const int32 reference = doubleClick ? row->fDoubleClickCallback : row->fClickCallback;
            PMString error;
            if ((!name.empty() || reference > 0) &&
                !utils->RunLUAMethod(fLive.fLuaState, name, reference, variables, error, &entries, kFalse))
                CAlert::ErrorAlert(Untranslated(error));
            return;
        }
        top += height;
    }
}

// A panel without an open script dialog has nothing to check, so its fields are accepted.
WidgetID TBUIScriptDialogController::ValidateDialogFields(IActiveContext*)
{
    TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this);
    return shown ? shown->Validate() : kInvalidWidgetID;
}

void TBUIScriptDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    if (TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this)) shown->Finish(kTrue);
}

void TBUIScriptDialogController::UserCancelled()
{
    if (TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this)) shown->Finish(kFalse);
}

// The base class attaches first; the widgets made from the script's controls are added here, each
// on the protocol of its data.
void TBUIScriptDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this)) shown->Attach(this, GetOwnPanel());
}

void TBUIScriptDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this)) shown->Detach(this, GetOwnPanel());
}

void TBUIScriptDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    TBUIScriptDialog* shown = TBUIScriptDialog::OfPanel(this);
    const bool closing =
        widget && (widget->GetWidgetID() == kOKButtonWidgetID || widget->GetWidgetID() == kCancelButtonWidgetID);
    // The script hears of its OK or Cancel button before the dialog closes on it.
    if (shown && widget && closing) shown->WidgetChanged(widget, message);
    CDialogObserver::Update(message, subject, protocol, changedBy);
    // The base class may have closed the dialog in the meantime, so it is looked up again, and
    // `shown` is used just when it is still the one found.
    if (shown && widget && !closing && TBUIScriptDialog::OfPanel(this) == shown) shown->WidgetChanged(widget, message);
}

// The base class drawing is not called, so the list shows what the rows' draw methods paint and
// nothing else.
void TBUIScriptListView::Draw(IViewPort* viewPort, const RectRegion* updateRegion)
{
    if (TBUIScriptDialog* shown = TBUIScriptDialog::OfList(this)) shown->PaintRows(this, viewPort, updateRegion);
}

bool16 TBUIScriptListEventHandler::Click(IEvent* event, bool16 doubleClick)
{
    InterfacePtr<IControlView> list(this, IID_ICONTROLVIEW);
    TBUIScriptDialog* shown = list ? TBUIScriptDialog::OfList(list) : nullptr;
    if (!shown) return kFalse;
    // ClickRow counts row heights from 0 in the view's own coordinates, so the global position is
    // converted first.
    shown->ClickRow(list, list->GlobalToView(event->GlobalWhere()), doubleClick);
    return kTrue;
}
