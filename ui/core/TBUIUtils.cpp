/*
 * Gives panels and dialogs a way to work on their widgets by ID. Nearly all methods go through
 * QueryWidgetInterface, which searches the panel on the same boss and asks the widget found for
 * the interface needed, so a missing widget and a missing interface look alike to the caller.
 * Setters then do nothing or return 2, and getters return an empty, zero or negative value or an
 * unknown state. The rest applies the suppressed-UI lists to widgets, fills lists with layer names
 * and finds the parent dialog or the context of a dialog. No widget is remembered between calls.
 */
#include "TBUIUtils.h"

#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/ActionsIDs.h"
#include "actions/ISuppressedUI.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ISwatchList.h"
#include "layout/SwatchIDs.h"
#include "layout/ILayerList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIUtils, kTBUIUtilsImpl)

namespace {

constexpr int32 kSearchDepth = 9999;
const PMString kSeparator("-", PMString::kDontTranslateDuringCall);

PMString FromUTF8(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    return TBUIUntranslated(text);
}

// Typographic quotes as their straight forms.
PMString StraightQuotes(PMString text)
{
    // Each replacement is one unit for one unit, so the length and the character positions of the
    // text stay the same.
    for (char16_t& unit : text.Units()) {
        if (unit == u'\u2018' || unit == u'\u2019') unit = u'\'';
        if (unit == u'\u201C' || unit == u'\u201D') unit = u'"';
    }
    return text;
}

}  // namespace

// Several providers may be registered for the service, so the one belonging to this boss class is
// picked out. The caller gets a reference to release, or null when the boss is not registered;
// both users below hold it in an InterfacePtr.
ISuppressedUI* QueryTBUISuppressedUI()
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService); ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kSuppressedUIService, i));
        if (provider && GetClass(provider) == kTBUISuppressedUIBoss)
            return static_cast<ISuppressedUI*>(provider->QueryInterface(IID_ISUPPRESSEDUI));
    }
    return nullptr;
}

// The pointer from FindWidget is only borrowed and is not released here, whereas the interface
// returned is a reference the caller must release. Null covers three cases alike: no panel data on
// this boss, no such widget, no such interface.
IPMUnknown* TBUIUtils::QueryWidgetInterface(const WidgetID& id, PMIID iid) const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    IControlView* widget = panel ? panel->FindWidget(id, kSearchDepth) : nullptr;
    return widget ? widget->QueryInterface(iid) : nullptr;
}

IControlView* TBUIUtils::QueryWidget(const WidgetID& id) const
{
    // forget hands the reference over to the caller; without it the smart pointer would release
    // the view on return.
    return Query<IControlView>(id).forget();
}

// The search begins at the parent, not at this object's own panel, and covers the full panel of
// each ancestor on the way up. It ends at the first ancestor without panel data, even if there are
// more above it. Unlike QueryWidget this returns a borrowed pointer, which the caller must not
// release.
IControlView* TBUIUtils::FindWidgetInParents(const WidgetID& id) const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    IPMUnknown* up = parent ? parent->GetParent() : nullptr;
    while (up) {
        InterfacePtr<IPanelControlData> panel(up, IID_IPANELCONTROLDATA);
        if (!panel) return nullptr;
        if (IControlView* found = panel->FindWidget(id, kSearchDepth)) return found;
        InterfacePtr<IWidgetParent> next(up, IID_IWIDGETPARENT);
        up = next ? next->GetParent() : nullptr;
    }
    return nullptr;
}

ErrorCode TBUIUtils::ShowWidget(const WidgetID& id, bool16 show)
{
    auto view = Query<IControlView>(id);
    // 2 is the answer throughout this class when the widget or its interface is not found.
    if (!view) return 2;
    view->Show(show);
    return kSuccess;
}

bool16 TBUIUtils::IsWidgetVisible(const WidgetID& id) const
{
    // A widget that does not exist counts as not visible; IsWidgetEnabled likewise answers false
    // for it.
    auto view = Query<IControlView>(id);
    return view && view->IsVisible();
}

bool16 TBUIUtils::IsWidgetEnabled(const WidgetID& id) const
{
    auto view = Query<IControlView>(id);
    return view && view->IsEnabled();
}

void TBUIUtils::EnableWidget(const WidgetID& id, bool16 enable)
{
    auto view = Query<IControlView>(id);
    // Both sides are reduced to true or false first, as a bool16 may hold another non-zero value
    // than 1. Enable is called only on a real change.
    if (view && (view->IsEnabled() != 0) != (enable != 0)) view->Enable(enable, kTrue);
}

void TBUIUtils::EnableWidgetRange(const WidgetID& first, const WidgetID& last, bool16 enable)
{
    // Both ends are included: 10 to 12 handles 10, 11 and 12, and IDs without a widget are passed
    // over. With first above last nothing happens.
    for (uint32 id = first.Get(); id <= last.Get() && id >= first.Get(); ++id) {
        EnableWidget(WidgetID(id), enable);
        // After the highest ID the increment would wrap to 0, and with a range starting at 0 the
        // loop would never end.
        if (id == 0xFFFFFFFFu) break;
    }
}

PMString TBUIUtils::GetTextWithStraightQuotes(const WidgetID& id) const
{
    return StraightQuotes(GetText(id));
}

void TBUIUtils::SetTextUTF8(const WidgetID& id, const std::string& utf8, bool16 notify)
{
    PMString text;
    text.SetUTF8String(utf8);
    SetText(id, text, notify);
}

void TBUIUtils::SetText(const WidgetID& id, const PMString& text, bool16 notify)
{
    if (auto data = Query<ITextControlData>(id)) data->SetString(text, kTrue, notify);
}

void TBUIUtils::SetUntranslatedText(const WidgetID& id, const PMString& text, bool16 notify)
{
    SetText(id, TBUIUntranslated(text), notify);
}

void TBUIUtils::SetWideText(const WidgetID& id, const WideString& text, bool16 notify)
{
    SetUntranslatedText(id, PMString(text), notify);
}

PMString TBUIUtils::GetText(const WidgetID& id) const
{
    // A missing widget gives an empty text and so cannot be told from an empty field.
    auto data = Query<ITextControlData>(id);
    return TBUIUntranslated(data ? data->GetString() : PMString());
}

PMString TBUIUtils::GetTrimmedText(const WidgetID& id, PMString::StripType kind) const
{
    PMString text = GetText(id);
    text.StripWhiteSpace(kind);
    return text;
}

PMReal TBUIUtils::GetValue(const WidgetID& id, bool16* isBlank, bool16* conversionError) const
{
    auto value = Query<ITextValue>(id);
    // When the widget is missing the result is 0 and neither isBlank nor conversionError is
    // written, so callers should give them a value before the call.
    return value ? value->GetTextAsValue(isBlank, conversionError) : PMReal(0);
}

ErrorCode TBUIUtils::SetValue(const WidgetID& id, const PMReal& number, bool16 notify)
{
    auto value = Query<ITextValue>(id);
    if (!value) return 2;
    value->SetTextFromValue(number, kTrue, notify);
    return kSuccess;
}

void TBUIUtils::ClearList(const WidgetID& id)
{
    if (auto list = Query<IStringListControlData>(id)) list->Clear(kTrue, kTrue);
}

void TBUIUtils::TruncateList(const WidgetID& id, int32 count)
{
    // Removal goes from the end, so the indices of the items that stay do not shift: with five
    // items and a count of 3, items 4 and 3 go. A shorter list is left as it is.
    auto list = Query<IStringListControlData>(id);
    while (list && list->Length() > count) list->RemoveString(list->Length() - 1, kTrue, kTrue);
}

// Redraw and notification are held back until the last string, so adding three strings redraws
// once and notifies at most once. For an empty input nothing is called, so observers are not
// notified either.
void TBUIUtils::AddStrings(const WidgetID& id, const K2Vector<PMString>& strings, bool16 notify)
{
    for (int32 i = 0; i < strings.Length(); ++i) {
        const bool16 last = i + 1 == strings.Length();
        AddString(id, strings[static_cast<size_t>(i)], last, last && notify);
    }
}

void TBUIUtils::AddUTF8Strings(const WidgetID& id, const K2Vector<std::string>& strings, bool16 notify)
{
    K2Vector<PMString> converted;
    // Converted first and added in one go, so that the single redraw and notification of
    // AddStrings apply here too.
    for (const std::string& utf8 : strings) converted.push_back(FromUTF8(utf8));
    AddStrings(id, converted, notify);
}

// Appends at the end and does not look for an equal string, so duplicates are possible;
// SelectOrAddString is the call that avoids them.
ErrorCode TBUIUtils::AddString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify)
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return 2;
    list->AddString(text, IStringListControlData::kEnd, redraw, notify);
    return kSuccess;
}

ErrorCode TBUIUtils::AddWideString(const WidgetID& id, const WideString& text, bool16 redraw, bool16 notify)
{
    return AddString(id, TBUIUntranslated(PMString(text)), redraw, notify);
}

void TBUIUtils::SelectIndex(const WidgetID& id, int32 index, bool16 redraw, bool16 notify)
{
    auto controller = Query<IDropDownListController>(id);
    auto list = Query<IStringListControlData>(id);
    // An index past the end is refused, which for an empty list includes 0. A negative index is
    // not stopped and goes on to the controller.
    if (!controller || !list || index > list->Length() - 1) return;
    controller->Select(index, redraw, notify);
}

// Returns the index found for the text, or -1 without a list. It tells where the text is, not that
// it was selected: SelectIndex may do nothing if the widget has no drop-down controller.
int32 TBUIUtils::SelectString(const WidgetID& id, const PMString& text, bool16 redraw, bool16 notify)
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return -1;
    const int32 index = list->GetIndex(text);
    SelectIndex(id, index, redraw, notify);
    return index;
}

int32 TBUIUtils::GetSelectedIndex(const WidgetID& id) const
{
    auto controller = Query<IDropDownListController>(id);
    // The -1 for a missing widget is turned into an empty string by GetListString, which is how
    // GetSelectedString copes with it.
    return controller ? controller->GetSelected() : -1;
}

PMString TBUIUtils::GetSelectedString(const WidgetID& id) const
{
    return GetListString(id, GetSelectedIndex(id));
}

int32 TBUIUtils::GetListLength(const WidgetID& id) const
{
    auto list = Query<IStringListControlData>(id);
    return list ? list->Length() : 0;
}

// Looks for an exact match from start on, with a negative start taken as 0. To find the next equal
// string, pass the last result plus 1; a start at or beyond the length gives -1.
int32 TBUIUtils::FindString(const WidgetID& id, const PMString& text, int32 start) const
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return -1;
    for (int32 i = std::max<int32>(0, start); i < list->Length(); ++i)
        if (list->GetString(i) == text) return i;
    return -1;
}

void TBUIUtils::SetListString(const WidgetID& id, int32 index, const PMString& text)
{
    if (auto list = Query<IStringListControlData>(id)) list->SetString(index, text, kTrue, kTrue);
}

PMString TBUIUtils::GetListString(const WidgetID& id, int32 index) const
{
    auto list = Query<IStringListControlData>(id);
    // An index outside the list gives an empty string, the same as an item whose text is empty.
    if (!list || index < 0 || index >= list->Length()) return PMString();
    return list->GetString(index);
}

// Returns 2 without a list, 1 when the text was found or added, and 0 when it was added but cannot
// be found afterwards. The 1 does not say which of the two happened, nor does it confirm that the
// controller accepted the selection.
int32 TBUIUtils::SelectOrAddString(const WidgetID& id, const PMString& text, bool16 addSeparator)
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return 2;
    // Looking first keeps the text from being added twice; in that case no separator is added
    // either.
    if (const int32 index = list->GetIndex(text); index >= 0) {
        SelectIndex(id, index, kTrue, kTrue);
        return 1;
    }
    // Goes in before the new text, so the line stands between the earlier items and the added one.
    // Each new text added with the flag set brings another separator.
    if (addSeparator) list->AddString(kSeparator, IStringListControlData::kEnd, kTrue, kTrue);
    list->AddString(TBUIUntranslated(text), IStringListControlData::kEnd, kTrue, kTrue);
    // The index is asked for again because the separator may have shifted the position.
    const int32 index = list->GetIndex(text);
    if (index < 0) return 0;
    SelectIndex(id, index, kTrue, kTrue);
    return 1;
}

int32 TBUIUtils::SelectOrAddUTF8String(const WidgetID& id, const std::string& utf8, bool16 addSeparator)
{
    return SelectOrAddString(id, FromUTF8(utf8), addSeparator);
}

ErrorCode TBUIUtils::SelectStringOrIndex(const WidgetID& id, const PMString& text, int32 fallback)
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return 2;
    const int32 index = list->GetIndex(text);
    // The fallback goes through the check in SelectIndex: in a list of three, a fallback of 5
    // selects nothing, and the method still reports success.
    SelectIndex(id, index >= 0 ? index : fallback, kTrue, kTrue);
    return kSuccess;
}

ErrorCode TBUIUtils::SetListItemState(const WidgetID& id, int32 index, bool16 flag)
{
    auto list = Query<IStringListControlData>(id);
    if (!list) return 2;
    list->EnableItem(index, flag, kTrue, kTrue);
    return kSuccess;
}

void TBUIUtils::AddSeparator(const WidgetID& id)
{
    AddString(id, kSeparator, kTrue, kTrue);
}

bool16 TBUIUtils::IsChecked(const WidgetID& id) const
{
    // Only the fully selected state counts as checked; a mixed or unknown state, or a missing
    // widget, gives false.
    return GetCheckState(id) == ITriStateControlData::kSelected;
}

int32 TBUIUtils::GetCheckState(const WidgetID& id) const
{
    auto state = Query<ITriStateControlData>(id);
    // A missing widget answers kUnknown, so callers can tell it from one that is plainly
    // unselected.
    return state ? state->GetState() : ITriStateControlData::kUnknown;
}

void TBUIUtils::SetChecked(const WidgetID& id, bool16 checked, bool16 notify)
{
    SetCheckState(id, checked ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected, notify);
}

void TBUIUtils::SetCheckState(const WidgetID& id, int32 state, bool16 notify)
{
    if (auto data = Query<ITriStateControlData>(id))
        data->SetState(static_cast<ITriStateControlData::TriState>(state), kTrue, notify);
}

// Moves the counter by delta and holds the result within its limits: at 8 with a maximum of 10, a
// step of 5 ends at 10 and returns true. A further step up leaves 10 unchanged, so it returns
// false and sends no notification. False therefore means no change, whether for a limit, a zero
// delta or a missing widget.
bool16 TBUIUtils::StepValue(const WidgetID& id, int32 delta, bool16 notify)
{
    auto counter = Query<ICounterControlData>(id);
    if (!counter) return kFalse;
    const int32 value = counter->GetValue();
    const int32 target = std::min(std::max(value + delta, counter->GetMinimum()), counter->GetMaximum());
    if (target == value) return kFalse;
    counter->SetValue(target, kTrue, notify);
    return kTrue;
}

ErrorCode TBUIUtils::SetTextSelection(const WidgetID& id, int32 start, int32 end)
{
    auto selection = Query<IEditBoxSelection>(id);
    if (!selection) return 2;
    selection->SetSelection(start, end);
    return kSuccess;
}

void TBUIUtils::RefreshTreeView(const WidgetID& id)
{
    // A tree that is not visible is skipped, so a call made before the widget is shown has no
    // effect.
    if (!IsWidgetVisible(id)) return;
    if (auto tree = Query<ITreeViewMgr>(id)) tree->RefreshTree(kFalse);
}

void TBUIUtils::DeselectTreeView(const WidgetID& id)
{
    // As in RefreshTreeView, the selection of a hidden tree stays as it is.
    if (!IsWidgetVisible(id)) return;
    if (auto tree = Query<ITreeViewController>(id)) tree->DeselectAll(kTrue, kTrue);
}

// Reads a pair of widgets of which the drop-down, while visible, takes precedence and gives its
// selected item. When it is hidden the edit box supplies the text. A drop-down that does not exist
// gives an empty string without a look at the edit box, and kInvalidWidgetID stands for having no
// edit box.
PMString TBUIUtils::GetComboText(const WidgetID& dropDown, const WidgetID& editBox) const
{
    auto view = Query<IControlView>(dropDown);
    if (!view) return PMString();
    if (view->IsVisible()) {
        const int32 selected = GetSelectedIndex(dropDown);
        return selected < 0 ? PMString() : GetListString(dropDown, selected);
    }
    if (editBox == kInvalidWidgetID) return PMString();
    auto text = Query<ITextControlData>(editBox);
    return text ? GetText(editBox) : PMString();
}

// Puts the text in place of the selection and selects what was inserted. With "abcdef", a
// selection from 2 to 4 and "xyz", the field becomes "abxyzef" and the selection 2 to 5. An empty
// selection only inserts at the caret.
ErrorCode TBUIUtils::ReplaceSelectedText(const WidgetID& id, const PMString& text)
{
    auto selection = Query<IEditBoxSelection>(id);
    if (!selection) return 2;
    int32 start = 0;
    int32 end = 0;
    selection->GetSelection(start, end);
    PMString current = GetText(id);
    const int32 length = current.CharCount();
    // The positions come from the widget and the text from GetText, so they are checked against
    // each other before anything is removed; if they do not fit, the field is left unchanged.
    if (start < 0 || start > length || end < 0 || end > length || end < start) return 2;
    if (end > start) current.Remove(start, end - start);
    current.Insert(text, start);
    SetText(id, current, kTrue);
    // Set after the new text, since the end position may not exist in the old one.
    selection->SetSelection(start, start + text.CharCount());
    return kSuccess;
}

// Works one way only: it hides or disables, but does not show or enable a widget again when a
// reloaded list no longer names it. Both pointers must be non-null, which the two callers check.
// The change is made by widget ID through this object's panel.
void TBUIUtils::ApplySuppressedUI(ISuppressedUI* suppressed, IControlView* widget)
{
    if (suppressed->IsWidgetHidden(widget)) ShowWidget(widget->GetWidgetID(), kFalse);
    if (suppressed->IsWidgetDisabled(widget)) EnableWidget(widget->GetWidgetID(), kFalse);
}

ErrorCode TBUIUtils::ApplySuppressedUIToWidget(const WidgetID& id)
{
    auto widget = Query<IControlView>(id);
    InterfacePtr<ISuppressedUI> suppressed(QueryTBUISuppressedUI());
    if (!widget || !suppressed) return 2;
    ApplySuppressedUI(suppressed, widget);
    return kSuccess;
}

ErrorCode TBUIUtils::ApplySuppressedUIToPanel()
{
    InterfacePtr<ISuppressedUI> suppressed(QueryTBUISuppressedUI());
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!suppressed || !panel) return 2;
    // Goes through the widgets the panel itself lists by index, and does not descend into panels
    // among them.
    for (int32 i = 0; i < panel->Length(); ++i)
        if (IControlView* child = panel->GetWidget(i)) ApplySuppressedUI(suppressed, child);
    return kSuccess;
}

ErrorCode TBUIUtils::SelectAllText(const WidgetID& id)
{
    return SetTextSelection(id, 0, 32767);
}

IPMUnknown* TBUIUtils::QueryParentDialog() const
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    // The search upwards is left to the widget parent, which looks for an ancestor with a dialog
    // controller. Null without a parent interface; otherwise the result is for the caller to
    // release.
    return parent ? parent->QueryParentFor(IID_IDIALOGCONTROLLER) : nullptr;
}

void TBUIUtils::SetHyperlinkURL(const WidgetID& id, const PMString& url)
{
    // The link target is text data stored under an interface ID of its own, so it is requested by
    // that ID and cast, where a query by type would not name it.
    InterfacePtr<ITextControlData> target(static_cast<ITextControlData*>(QueryWidgetInterface(id, IID_ILINKTARGETDATA)));
    if (target) target->SetString(url, kTrue, kTrue);
}

// Appends the names of the visible layers in sorted order. The list is not emptied first, so a
// caller that refills it needs ClearList before this. A null result for the layer list leaves the
// widget untouched.
void TBUIUtils::FillWithLayerNames(const WidgetID& id, IDocument* document)
{
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!layers) return;
    K2Vector<PMString> names;
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(UIDRef(::GetDataBase(document), layers->GetNthLayerUID(i)),
                                           IID_IDOCUMENTLAYER);
        // Hidden layers are left out, so a position in the widget's list is not a layer index,
        // even before sorting.
        if (layer && layer->IsVisible()) names.push_back(TBUIUntranslated(layer->GetName()));
    }
    std::sort(names.begin(), names.end(),
              [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    AddStrings(id, names, kTrue);
}

// Chooses the workspace a dialog should work on: that of the front document if it has a swatch
// list, otherwise the session's. The caller releases the result, which may be null without a
// session.
IPMUnknown* TBUIUtils::QueryDialogContext() const
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    if (document) {
        InterfacePtr<ISwatchList> swatches(document->GetDocWorkSpace(), IID_ISWATCHLIST);
        // The swatch list itself is returned as the way into the document's workspace, and forget
        // passes its reference on.
        if (swatches) return swatches.forget();
    }
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}
