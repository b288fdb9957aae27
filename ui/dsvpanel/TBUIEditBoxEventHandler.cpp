/*
 * Turns the key events of a box into moves of the neighbouring table's scroll bars, search
 * requests to the box's observers and a refit of the box's width. Scrolling happens on key down,
 * and the text is compared and measured on key up, after the base class has had the event. The
 * panel and its bars are looked up again at each event through the box's widget parent, so no
 * pointer to them is kept here. The text of the last comparison lives in the box's own stored text
 * data, which KeyUp updates.
 */
#include "TBUIEditBoxEventHandler.h"

#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"
#include "ui/VirtualKey.h"

REGISTER_IMPLEMENTATION(TBUIEditBoxEventHandler, kTBUIEditBoxEventHandlerImpl)

namespace {

constexpr WidgetID kEditBoxQuickSearchID{0xe54b2};
constexpr WidgetID kEditBoxTableID{0x8cc02};
constexpr WidgetID kEditBoxVerticalBarID{0x8cc04};
constexpr WidgetID kEditBoxHorizontalBarID{0x8cc05};
constexpr WidgetID kEditBoxRecordPanelBarID{0x8cc84};

// The panel comes back with a reference that belongs to the caller; the callers here put it
// straight into an InterfacePtr. Null when the box has no widget parent.
IPanelControlData* EditBoxQueryPanel(const IPMUnknown* box)
{
    InterfacePtr<IWidgetParent> parent(box, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

// A null panel or a missing bar gives null, so a caller can pass on what EditBoxQueryPanel
// returned without testing it. forget() hands the reference out of the temporary pointer, which
// would otherwise release it on return.
ICounterControlData* EditBoxQueryBar(const IPanelControlData* panel, const WidgetID& id)
{
    IControlView* bar = panel ? panel->FindWidget(id) : nullptr;
    return bar ? InterfacePtr<ICounterControlData>(bar, IID_ICOUNTERCONTROLDATA).forget() : nullptr;
}

// Left and Right are not among them, so releasing one of these does not ask for a search by
// itself.
bool EditBoxIsNavigationKey(const VirtualKey& key)
{
    return key == kVirtualHomeKey || key == kVirtualEndKey || key == kVirtualUpArrowKey ||
           key == kVirtualDownArrowKey || key == kVirtualPageUpKey || key == kVirtualPageDownKey;
}

// Up and Down move the table one row step; a table showing every row has none and the
// key still counts as handled.
bool16 EditBoxStepRows(const IPanelControlData* panel, ICounterControlData* vertical, bool down)
{
    // The panel is used without a test: both callers come here only after finding a vertical bar
    // through it.
    IControlView* table = panel->FindWidget(kEditBoxTableID);
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!model) return kFalse;
    // With 3 units to a row and the bar at 12, Down sets 15 and Up sets 9. Zero means a row has no
    // step of its own, which leads to the row count below.
    const int32 step = model->GetVScrollUnitsPerRow();
    if (step > 0) {
        vertical->SetValue(vertical->GetValue() + (down ? step : -step), kTrue, kTrue);
        return kTrue;
    }
    // Past 32,767 rows one unit of the bar spans several rows, so a row has no whole step of
    // its own: the table moves the row itself and the bar follows.
    const int32 lastTop = model->GetNumberOfRows() - model->GetNumberOfExposedRows();
    InterfacePtr<ITBUITableController> control(table, IID_ITBUITABLECONTROLLER);
    // With 40,000 rows and 20 exposed the last top row is 39,980. Down from there gives 39,981,
    // which is past it, so the key is taken and nothing scrolls; Up from row 0 gives -1 and ends
    // the same way.
    const int32 top = model->GetViewTopRow() + (down ? 1 : -1);
    if (lastTop <= 0 || !control || top < 0 || top > lastTop) return kTrue;
    control->ScrollToRow(top);
    control->ViewScrolled(nullptr, nullptr, nullptr);
    return kTrue;
}

// The page is the bar's own large increment. When that is zero the bar stays put, but the key
// still counts as handled and does not reach the base class.
bool16 EditBoxStepPage(ICounterControlData* vertical, bool down)
{
    const int32 page = vertical->GetLargeIncrement();
    if (page > 0) vertical->SetValue(vertical->GetValue() + (down ? page : -page), kTrue, kTrue);
    return kTrue;
}

}  // namespace

// Every way out before the last line answers true, so searching while typing is the rule for other
// boxes, and for the quick search box when the preferences or the key cannot be read.
bool TBUIEditBoxEventHandler::IsLiveQuickSearch() const
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view || view->GetWidgetID() != kEditBoxQuickSearchID) return true;
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (!settings) return true;
    bool16 live = kTrue;
    if (!settings->GetKeyValueAsBool(PMString("LiveQuickSearch"), live, PMString("Tabrova"))) return true;
    return live != kFalse;
}

void TBUIEditBoxEventHandler::RequestQuickSearch()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(MessageID(0), IID_ITBUIEDITBOXCHANGE, this);
}

// The order of the tests matters: Return is looked at before any panel is sought, then the record
// panel takes its own way, then a box without a vertical bar goes to the base class, and only then
// do the navigation keys scroll.
bool16 TBUIEditBoxEventHandler::KeyDown(IEvent* event)
{
    if (!event || TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    const VirtualKey key = event->GetVirtualKey();
    // Return asks for the search and goes no further: in a dialog it would also confirm it.
    if ((key == kVirtualReturnKey || key == kVirtualEnterKey) && !IsLiveQuickSearch()) {
        RequestQuickSearch();
        return kTrue;
    }
    InterfacePtr<IPanelControlData> panel(EditBoxQueryPanel(this));
    // The bar's presence marks the record panel. There Home and End move the horizontal bar, while
    // below they move the vertical one.
    if (panel && panel->FindWidget(kEditBoxRecordPanelBarID)) {
        if (InterfacePtr<ICounterControlData> bar(EditBoxQueryBar(panel.get(), kEditBoxRecordPanelBarID)); bar)
            return KeyDownWithHorizontalBar(event, panel.get());
    }
    // A box with no table beside it (a dialog's filter box) is a plain edit box: every key
    // is its own.
    InterfacePtr<ICounterControlData> vertical(EditBoxQueryBar(panel.get(), kEditBoxVerticalBarID));
    if (!vertical) return CIDEditBoxEventHandler::KeyDown(event);
    if (key == kVirtualHomeKey || key == kVirtualEndKey) {
        vertical->SetValue(key == kVirtualHomeKey ? vertical->GetMinimum() : vertical->GetMaximum(), kTrue, kTrue);
        return kTrue;
    }
    if (key == kVirtualUpArrowKey || key == kVirtualDownArrowKey)
        return EditBoxStepRows(panel.get(), vertical.get(), key == kVirtualDownArrowKey);
    if (key == kVirtualPageUpKey || key == kVirtualPageDownKey)
        return EditBoxStepPage(vertical.get(), key == kVirtualPageDownKey);
    return CIDEditBoxEventHandler::KeyDown(event);
}

// Queries its own reference to the panel, so the caller keeps the one it holds. Without both bars
// the key is left unhandled.
bool16 TBUIEditBoxEventHandler::KeyDownWithHorizontalBar(IEvent* event, IPMUnknown* panelObject)
{
    InterfacePtr<IPanelControlData> panel(panelObject, IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> vertical(EditBoxQueryBar(panel.get(), kEditBoxVerticalBarID));
    InterfacePtr<ICounterControlData> horizontal(EditBoxQueryBar(panel.get(), kEditBoxRecordPanelBarID));
    if (!vertical || !horizontal) return kFalse;
    const VirtualKey key = event->GetVirtualKey();
    if (key == kVirtualHomeKey || key == kVirtualEndKey) {
        horizontal->SetValue(key == kVirtualHomeKey ? horizontal->GetMinimum() : horizontal->GetMaximum(), kTrue,
                             kTrue);
        return kTrue;
    }
    if (key == kVirtualUpArrowKey || key == kVirtualDownArrowKey)
        return EditBoxStepRows(panel.get(), vertical.get(), key == kVirtualDownArrowKey);
    if (key == kVirtualLeftArrowKey || key == kVirtualRightArrowKey) {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        InterfacePtr<IEditBoxSelection> selection(this, IID_IEDITBOXSELECTION);
        if (!text || !selection) return kFalse;
        int32 start = 0, end = 0;
        selection->GetSelection(start, end);
        // With text selected, Left and Right go back unhandled and the bar does not move.
        if (start != end) return kFalse;
        const bool left = key == kVirtualLeftArrowKey;
        // The bar moves only when the caret has nowhere left to go. In a text of 5 characters
        // Right at position 5 scrolls by one, while Right at 4 falls through to the base class. In
        // an empty box both keys scroll.
        if ((start == 0 && left) || (start == text->GetString().CharCount() && !left)) {
            horizontal->SetValue(horizontal->GetValue() + (left ? -1 : 1), kTrue, kTrue);
            return kTrue;
        }
    }
    if (key == kVirtualPageUpKey || key == kVirtualPageDownKey)
        return EditBoxStepPage(vertical.get(), key == kVirtualPageDownKey);
    const bool16 handled = CIDEditBoxEventHandler::KeyDown(event);
    // Sent after the base class has had the key, so an observer reads the text as the key left it.
    // This is a change on the text protocol, apart from the search request.
    if (key == kVirtualBackspaceKey) {
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->Change(MessageID(0), IID_ITEXTCONTROLDATA, this);
    }
    return handled;
}

// The call without an event skips the comparison with the stored text, so a live search is asked
// for even if the text is the same.
bool16 TBUIEditBoxEventHandler::KeyUp(IEvent* event)
{
    if (!event) {
        FitToText();
        if (IsLiveQuickSearch()) RequestQuickSearch();
        return kFalse;
    }
    if (TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    if (EditBoxIsNavigationKey(event->GetVirtualKey()) && !IsLiveQuickSearch()) RequestQuickSearch();
    const bool16 handled = CIDEditBoxEventHandler::KeyUp(event);
    FitToText();
    InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
    InterfacePtr<ITextControlData> stored(this, IID_ISTOREDTEXTDATA);
    // Keys that leave the text alone, such as an arrow or Shift, end here without a new search.
    // The stored text is brought up to date even when the search is not live, so it follows the
    // box under either setting.
    if (text && stored && !(text->GetString() == stored->GetString())) {
        stored->SetString(text->GetString(), kFalse, kFalse);
        if (IsLiveQuickSearch()) RequestQuickSearch();
    }
    return handled;
}

bool16 TBUIEditBoxEventHandler::KeyCmd(IEvent* event)
{
    if (!event || TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    return CIDEditBoxEventHandler::KeyCmd(event);
}

// Does nothing without a horizontal bar in the panel, so a box that has none keeps its size. A
// counter can only come from an existing bar, which is why `bar` is used below without a test of
// its own.
void TBUIEditBoxEventHandler::FitToText()
{
    InterfacePtr<IControlView> box(this, IID_ICONTROLVIEW);
    InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
    InterfacePtr<IPanelControlData> panel(EditBoxQueryPanel(this));
    IControlView* bar = panel ? panel->FindWidget(kEditBoxHorizontalBarID) : nullptr;
    InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!box || !text || !counter || !fonts) return;
    PMRect boxFrame = box->GetFrame();
    PMRect barFrame = bar->GetFrame();
    // The text's width plus 15, rounded up to a multiple of 20 and at least 40: a text 93.6 wide
    // gives 93 + 15 = 108, then 120. The steps keep the box from changing size at each letter.
    int32 width = static_cast<int32>(ToDouble(fonts->MeasureString(nullptr, text->GetString(), fonts->GetFont()))) + 15;
    if (width % 20 != 0) width += 20 - width % 20;
    if (width < 40) width = 40;
    const int32 left = static_cast<int32>(ToDouble(boxFrame.Left()));
    // With the box's left at 10 and the bar's right at 300, a width of 220 would end at 230, past
    // the limit of 200, so it becomes 290 - 100 = 190.
    if (PMReal(left + width) > barFrame.Right() - 100) {
        // The bar keeps 100 points unless the box is down to its least.
        width = static_cast<int32>(ToDouble(barFrame.Right() - boxFrame.Left())) - 100;
        if (width < 40) width = 40;
    }
    // An unchanged width leaves both widgets alone, so most key releases move nothing.
    if (boxFrame.Right() == boxFrame.Left() + width) return;
    boxFrame.Right() = boxFrame.Left() + width;
    // The bar starts where the box ends and its right edge stays, so the two together keep the
    // same extent.
    barFrame.Left() = boxFrame.Right();
    box->MoveTo(boxFrame.LeftTop(), kFalse);
    box->Resize(PMPoint(boxFrame.Width(), boxFrame.Height()), kFalse);
    bar->Resize(PMPoint(barFrame.Width(), barFrame.Height()), kFalse);
    bar->MoveTo(barFrame.LeftTop(), kFalse);
}
