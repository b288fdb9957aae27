/*
 * Carries out drags and page clicks for a script and reports each outcome as a DragResult or a
 * short text. Direct drags resolve a source, a target and global points, then hand them to the
 * drag controller's RunDrag. Press drags instead send a button press to the source's own event
 * handler with mouse samples queued, and count as dropped when code reached during that press
 * calls TakeReleaseTarget or TakeReleaseOntoLayout. Both sides share one static PressDrag, filled
 * just before the press and cleared right after it. Page indexes count from zero here and from one
 * in the texts.
 */
#include "ui/ScriptedDragUser.h"

#include "MouseState.h"
#include "UIAccess.h"

#include "drawing/DrawingUtils.h"
#include "drawing/ILayoutControlData.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPasteboardUtils.h"
#include "layout/LayoutIDs.h"
#include "libraries/ILibraryAsset.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "user/HeadlessUser.h"

#include <vector>

#include <cstdio>

namespace {

// A null widget gives "widget 0x0". The longest text, nine characters and eight hex digits, fits
// the 24 bytes with its terminator.
std::string DraggedWidgetName(const IControlView* widget)
{
    char text[24];
    std::snprintf(text, sizeof text, "widget 0x%x", static_cast<unsigned>(widget ? widget->GetWidgetID().Get() : 0));
    return text;
}

// Records the refusal itself, so callers just return kNoDrag. The null test comes first because
// the later branches use the widget; `role` serves only that case, where there is no ID to name.
// Callers join two checks with ||, so a refused source leaves one record and the target is not
// looked at.
bool IsUsable(const IControlView* widget, const char* role)
{
    std::string refusal;
    if (!widget)
        refusal = std::string("no ") + role;
    else if (!EventDispatcher::IsShowing(widget))
        refusal = DraggedWidgetName(widget) + " does not show";
    else if (!EventDispatcher::IsEnabledWithHolders(widget))
        refusal = DraggedWidgetName(widget) + " is disabled";
    if (refusal.empty()) return true;
    RecordUserInterface(UserEventKind::kDrag, "refused", 0, PMString(), refusal);
    return false;
}

// The pointer can come back empty, so each caller tests it before RunDrag.
InterfacePtr<IDragDropController> QueryController()
{
    return InterfacePtr<IDragDropController>(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
}

// Index 0 with (72.5,100) gives "page 1 at (72.5,100)": %g drops trailing zeros.
std::string PageTargetName(int32 pageIndex, const PMPoint& onPage)
{
    char target[80];
    std::snprintf(target, sizeof target, "page %d at (%g,%g)", static_cast<int>(pageIndex + 1), ToDouble(onPage.X()),
                  ToDouble(onPage.Y()));
    return target;
}

// Common end of the drags onto a page. `from` must already be global, while `onPage` is relative
// to the page and is turned into a pasteboard point here. The drop target is the front layout view
// itself, not an item on the page.
ScriptedDragUser::DragResult DragToPage(IPMUnknown* source, const PMPoint& from, const std::string& sourceName,
                                        int32 pageIndex, const PMPoint& onPage)
{
    auto controller = QueryController();
    InterfacePtr<IPMUnknown> view(DrawingUtils::QueryFrontLayoutView());
    PMPoint onPasteboard;
    if (!controller || !view || !DrawingUtils::PagePointToPasteboard(pageIndex, onPage, onPasteboard)) {
        RecordUserInterface(UserEventKind::kDrag, "refused", 0, PMString(),
                            "no page " + std::to_string(pageIndex + 1) + " in a front layout document");
        return ScriptedDragUser::DragResult::kNoDrag;
    }
    return controller->RunDrag(source, from, sourceName, view, onPasteboard, PageTargetName(pageIndex, onPage));
}

}  // namespace

ScriptedDragUser::DragResult ScriptedDragUser::DragToWidget(IControlView* source, const PMPoint& from,
                                                            IControlView* target, const PMPoint& to)
{
    if (!IsUsable(source, "source") || !IsUsable(target, "target")) return DragResult::kNoDrag;
    auto controller = QueryController();
    if (!controller) return DragResult::kNoDrag;
    // Each point is given in its own widget's coordinates, so each widget converts its own; mixing
    // them up would shift the drag by the distance between the views.
    return controller->RunDrag(source, source->ViewToGlobal(from), DraggedWidgetName(source), target, target->ViewToGlobal(to),
                               DraggedWidgetName(target));
}

ScriptedDragUser::DragResult ScriptedDragUser::DragToLayout(IControlView* source, const PMPoint& from, int32 pageIndex,
                                                            const PMPoint& onPage)
{
    if (!IsUsable(source, "source")) return DragResult::kNoDrag;
    return DragToPage(source, source->ViewToGlobal(from), DraggedWidgetName(source), pageIndex, onPage);
}

ScriptedDragUser::DragResult ScriptedDragUser::DragAssetToLayout(ILibraryAsset* asset, int32 pageIndex,
                                                                 const PMPoint& onPage)
{
    InterfacePtr<IPMUnknown> source(DrawingUtils::QueryLibraryAssetDragSource(asset));
    if (!source) {
        RecordUserInterface(UserEventKind::kDrag, "refused", 0, PMString(), "no asset");
        return DragResult::kNoDrag;
    }
    // An asset has no widget to start from, so the start is a default point. The name is read only
    // after the source query has succeeded.
    return DragToPage(source, PMPoint(), "asset " + QuoteForRecord(asset->GetName()), pageIndex, onPage);
}

// Drags whatever the layout selection holds at the time of the call; with nothing to drag the
// result is kNoDrag.
ScriptedDragUser::DragResult ScriptedDragUser::DragSelectionToWidget(IControlView* target, const PMPoint& to)
{
    if (!IsUsable(target, "target")) return DragResult::kNoDrag;
    auto controller = QueryController();
    InterfacePtr<IPMUnknown> source(DrawingUtils::QueryLayoutSelectionDragSource());
    if (!controller || !source) return DragResult::kNoDrag;
    return controller->RunDrag(source, PMPoint(), "layout selection", target, target->ViewToGlobal(to),
                               DraggedWidgetName(target));
}

namespace {

// The page item on a spread layer that holds what the point on page `pageIndex` of the front
// layout hits; false, with why, when there is no such page.
bool ItemOnPage(int32 pageIndex, const PMPoint& onPage, UIDRef& item, std::string& refusal)
{
    Utils<ILayoutUtils> layout;
    Utils<IPasteboardUtils> pasteboard;
    InterfacePtr<IPMUnknown> front(DrawingUtils::QueryFrontLayoutView());
    InterfacePtr<ILayoutControlData> view(front, IID_ILAYOUTCONTROLDATA);
    IDocument* document = view ? view->GetDocument() : nullptr;
    PMPoint point;
    if (!layout || !pasteboard || !document || !DrawingUtils::PagePointToPasteboard(pageIndex, onPage, point)) {
        refusal = "no page " + std::to_string(pageIndex + 1) + " in a front layout document";
        return false;
    }
    IDataBase* db = ::GetDataBase(document);
    // Finding nothing at the point is still success: `item` then has no database, and callers must
    // test that before using its UID.
    item = layout->FindItemAt(pasteboard->GetSpreadNearestPoint(db, point), point);
    // Climbs from the item hit to its outermost holder. For an image in a frame in a group, `item`
    // goes from image to frame to group and stops there, as the group's parent is the spread
    // layer. The parent is tested before it is assigned, so the layer itself never becomes the
    // result.
    for (InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY); at;) {
        const UID parent = at->GetParentUID();
        if (!parent.IsValid() || db->GetClass(parent) == kSpreadLayerBoss) break;
        item = UIDRef(db, parent);
        at = InterfacePtr<IHierarchy>(item, IID_IHIERARCHY);
    }
    return true;
}

// An active selection of another kind, such as text, counts as empty here. The list returned then
// is a default one, not bound to the document's database.
UIDList LayoutSelection()
{
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> active(selection ? selection->QueryActiveSelection() : nullptr);
    if (!active || active->GetSelectionKind() != ISelectionManager::kLayoutSelection) return UIDList();
    return active->GetSelectedItems();
}

}  // namespace

// Returns the refusal or a count such as "2 items selected", never an empty string.
std::string ScriptedDragUser::ClickOnPage(int32 pageIndex, const PMPoint& onPage, bool extend)
{
    UIDRef item;
    std::string refusal;
    if (!ItemOnPage(pageIndex, onPage, item, refusal)) return refusal;
    Utils<ISelectionUtils> selection;
    if (!selection) return "no selection";
    // A plain click starts from an empty list, so it replaces the selection; a click on nothing
    // then clears it. With `extend`, a click on nothing keeps the list as it was.
    UIDList items = extend ? LayoutSelection() : UIDList(item.GetDataBase());
    // UIDs mean something only within their database. A list from another document, or the unbound
    // one LayoutSelection returns when empty, is replaced before the item joins it.
    if (item.GetDataBase() && items.GetDataBase() != item.GetDataBase()) items = UIDList(item.GetDataBase());
    // With shift a selected item leaves the selection, another one joins it.
    if (const int32 at = item.GetDataBase() ? items.Location(item.GetUID()) : -1; at >= 0 && extend)
        items.Remove(at);
    else if (item.GetDataBase() && at < 0)
        items.Append(item.GetUID());
    if (items.IsEmpty())
        selection->DeselectAll();
    else
        selection->SelectItems(items);
    // Read back from the selection rather than taken from `items`, so the text reports what really
    // got selected.
    const int32 count = LayoutSelection().Length();
    return count == 0 ? std::string("nothing selected")
                      : std::to_string(count) + (count == 1 ? " item" : " items") + " selected";
}

ScriptedDragUser::DragResult ScriptedDragUser::DragSelectionFromPage(int32 pageIndex, const PMPoint& onPage,
                                                                     IControlView* target, const PMPoint& to)
{
    UIDRef item;
    std::string refusal;
    // The point must lie on an item whose outermost holder is selected, so a hit on a piece nested
    // in a selected group counts. If the page lookup fails, `refusal` is already set and the
    // second test is skipped.
    if (ItemOnPage(pageIndex, onPage, item, refusal) &&
        (!item.GetDataBase() || LayoutSelection().Location(item.GetUID()) < 0))
        refusal = "no selected page item lies there";
    if (!refusal.empty()) {
        RecordUserInterface(UserEventKind::kDrag, "refused", 0, PMString(), refusal);
        return DragResult::kNoDrag;
    }
    // The point only decides whether the drag may start; the whole selection travels, not just the
    // item hit.
    return DragSelectionToWidget(target, to);
}

namespace {

// The press in progress; default values mean there is none. A widget drag sets fTarget and a
// layout drag sets fOntoLayout, so only one of the two Take functions can answer. fTaken lets the
// release be claimed once and later tells the press that a drag took place.
struct PressDrag {
    IControlView* fTarget = nullptr;
    bool fOntoLayout = false;  // the release falls on the front layout, whatever window lies there
    std::string fLayoutName;   // the layout target as the record names it ("page 2 at (300,400)")
    bool fTaken = false;
};

// One object serves the whole process, so presses must not nest: an inner one would overwrite and
// then clear the outer one's target.
PressDrag& CurrentPressDrag()
{
    static PressDrag drag;
    return drag;
}

}  // namespace

// Answers only while the source's LButtonDn is running, and only once. Null also means the release
// is meant for the layout, which TakeReleaseOntoLayout reports.
IControlView* ScriptedDragUser::TakeReleaseTarget()
{
    PressDrag& drag = CurrentPressDrag();
    if (!drag.fTarget || drag.fTaken) return nullptr;
    drag.fTaken = true;
    return drag.fTarget;
}

// Leaves `targetName` untouched when it returns false.
bool ScriptedDragUser::TakeReleaseOntoLayout(std::string& targetName)
{
    PressDrag& drag = CurrentPressDrag();
    if (!drag.fOntoLayout || drag.fTaken) return false;
    drag.fTaken = true;
    targetName = drag.fLayoutName;
    return true;
}

namespace {

// The press on `source` through its own event handler, the mouse moving to `end` (global) in a
// few steps with the button down, a drag starter the press reaches dropping onto `target` (or,
// with `ontoLayout`, onto the front layout); true when one did. Without a drag, the moves the
// press did not follow and the release go to the handler as events when `release` says so.
bool PressThroughHandler(IEventHandler* handler, IControlView* source, const PMPoint& from, IControlView* target,
                         const std::string* layoutName, const PMPoint& end, bool release)
{
    const PMPoint start = source->ViewToGlobal(from);
    std::vector<HeadlessUser::MouseSample> samples;
    constexpr int kSteps = 4;
    // From (0,0) to (100,40) this gives (25,10), (50,20), (75,30) and (100,40). The start is left
    // out because the press itself happens there.
    for (int i = 1; i <= kSteps; ++i)
        samples.push_back(
            {PMPoint(start.X() + (end.X() - start.X()) * i / kSteps, start.Y() + (end.Y() - start.Y()) * i / kSteps),
             true, {}});
    HeadlessUser& user = HeadlessUser::Get();
    // Leftover samples would lead the press along an older path and spoil the count of untracked
    // samples below.
    user.DropMouseSamples();
    user.QueueMouseSamples(samples);
    PressDrag& drag = CurrentPressDrag();
    // Must be set before LButtonDn, since a drag starter asks for the target from inside that
    // call.
    drag = PressDrag{target, layoutName != nullptr, layoutName ? *layoutName : std::string(), false};
    // The press goes to the handler itself: the mouse is where it happens.
    MouseState::NoteEvent(start, true);
    HostEvent press = HostEvent::Mouse(IEvent::kLButtonDn, start, user.GetModifierKeys(), 1);
    handler->LButtonDn(&press);
    // Read before the reset on the next line wipes it.
    const bool dragged = drag.fTaken;
    drag = PressDrag{};
    // Counted before the queue is emptied; what remains are the moves that the press did not
    // consume.
    const size_t untracked = user.CountPendingMouseSamples();
    user.DropMouseSamples();
    if (dragged || !release) return dragged;
    // The press followed none or part of the way: the rest comes as the mouse's events.
    for (size_t i = samples.size() - untracked; i < samples.size(); ++i) {
        MouseState::NoteEvent(samples[i].fWhere, true);
        HostEvent move = HostEvent::Mouse(IEvent::kMouseMove, samples[i].fWhere, user.GetModifierKeys(), 0);
        handler->MouseMove(&move);
    }
    // The button is noted as up before the handler runs, so code reading the mouse state in
    // LButtonUp sees it released.
    MouseState::NoteEvent(end, false);
    HostEvent up = HostEvent::Mouse(IEvent::kLButtonUp, end, user.GetModifierKeys(), 1);
    handler->LButtonUp(&up);
    return false;
}

}  // namespace

// Tries the widget's own press first and falls back to a direct drag when there is no handler or
// no drag starter claims the target. DragToWidget checks both widgets again, which matters because
// the press may have hidden or disabled one.
ScriptedDragUser::DragResult ScriptedDragUser::PressDragToWidget(IControlView* source, const PMPoint& from,
                                                                 IControlView* target, const PMPoint& to)
{
    if (!IsUsable(source, "source") || !IsUsable(target, "target")) return DragResult::kNoDrag;
    InterfacePtr<IEventHandler> handler(source, IID_IEVENTHANDLER);
    if (handler && PressThroughHandler(handler, source, from, target, nullptr, target->ViewToGlobal(to), false))
        return DragResult::kDropped;
    return DragToWidget(source, from, target, to);
}

// Has no fallback: without a drag, the handler gets the moves and the release like an ordinary
// mouse gesture, and the result is kNoDrag.
ScriptedDragUser::DragResult ScriptedDragUser::PressMoveRelease(IControlView* source, const PMPoint& from,
                                                                IControlView* target, const PMPoint& to)
{
    if (!IsUsable(source, "source") || !IsUsable(target, "target")) return DragResult::kNoDrag;
    InterfacePtr<IEventHandler> handler(source, IID_IEVENTHANDLER);
    if (!handler) {
        RecordUserInterface(UserEventKind::kDrag, "refused", 0, PMString(), DraggedWidgetName(source) + " takes no presses");
        return DragResult::kNoDrag;
    }
    return PressThroughHandler(handler, source, from, target, nullptr, target->ViewToGlobal(to), true)
               ? DragResult::kDropped
               : DragResult::kNoDrag;
}

ScriptedDragUser::DragResult ScriptedDragUser::PressDragToLayout(IControlView* source, const PMPoint& from,
                                                                 int32 pageIndex, const PMPoint& onPage)
{
    if (!IsUsable(source, "source")) return DragResult::kNoDrag;
    // The layout's window lies behind every other and shows the pasteboard from the screen's
    // top left at full size: the page's point is where the mouse goes.
    PMPoint onPasteboard;
    InterfacePtr<IEventHandler> handler(source, IID_IEVENTHANDLER);
    const std::string name = PageTargetName(pageIndex, onPage);
    // The page is resolved before the press, so a page that does not exist causes no press at all;
    // DragToLayout then records the refusal. Passing a name instead of a target widget is what
    // marks the release as meant for the layout.
    if (handler && DrawingUtils::PagePointToPasteboard(pageIndex, onPage, onPasteboard) &&
        PressThroughHandler(handler, source, from, nullptr, &name, onPasteboard, false))
        return DragResult::kDropped;
    return DragToLayout(source, from, pageIndex, onPage);
}
