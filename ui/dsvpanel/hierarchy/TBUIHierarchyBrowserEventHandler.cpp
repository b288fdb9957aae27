// The hierarchy browser's mouse and keys: a click selects the member under it, a drag on a
// column's right edge sets the column's width (50 to 300) under the host's resize cursor,
// the wheel scrolls across and the column under the pointer up and down, the arrow and page
// keys move the selection, and the keyboard focus switches the focus frame. The browser
// works only as a direct child of a dialog.

#include "ITBUIHierarchyData.h"
#include "TBUIID.h"
#include "TBUITableCursorProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/DVHostedWidgetEH.h"
#include "ui/IControlView.h"
#include "ui/ICursorMgr.h"
#include "ui/IDialogController.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"
#include "ui/PendingEvents.h"
#include "ui/VirtualKey.h"

namespace {

// The widget the dialog is told to select on a mouse press, before the press is matched to a
// column edge or member.
constexpr WidgetID kBrowserFocusWidgetID{0x146cc8};
constexpr int32 kBrowserMinimumWidth = 50;
constexpr int32 kBrowserMaximumWidth = 300;
// Slack for floating-point rounding, so that a point on an edge counts as inside.
constexpr double kBrowserHitTolerance = 1e-8;
constexpr int32 kBrowserDragCursorPriority = 3;

// The host's resize cursor for the time of a column edge drag, given back however it ends.
class BrowserDragCursor {
public:
    // Without a cursor manager the token stays 0, and the drag goes on under the current cursor.
    BrowserDragCursor()
    {
        InterfacePtr<ICursorMgr> cursors(GetExecutionContextSession(), IID_ICURSORMGR);
        if (cursors)
            fToken = cursors->AcquireModalCursor(TBUITableCursorProvider::kResizeCursor, kBrowserDragCursorPriority);
    }
    ~BrowserDragCursor()
    {
        InterfacePtr<ICursorMgr> cursors(GetExecutionContextSession(), IID_ICURSORMGR);
        if (cursors && fToken) cursors->ReleaseModalCursor(fToken);
    }
    // A copy would hold the same token and release it a second time.
    BrowserDragCursor(const BrowserDragCursor&) = delete;
    BrowserDragCursor& operator=(const BrowserDragCursor&) = delete;

private:
    int32 fToken = 0;
};

// A point on the border between two neighbours lies in both, so the callers' search order decides
// which one is taken.
bool BrowserContains(const PMRect& frame, const PMPoint& p)
{
    return ToDouble(p.X()) >= ToDouble(frame.Left()) - kBrowserHitTolerance &&
           ToDouble(p.X()) <= ToDouble(frame.Right()) + kBrowserHitTolerance &&
           ToDouble(p.Y()) >= ToDouble(frame.Top()) - kBrowserHitTolerance &&
           ToDouble(p.Y()) <= ToDouble(frame.Bottom()) + kBrowserHitTolerance;
}

// Translates input into calls on the ITBUIHierarchyData of the same boss, where selection, offsets
// and widths live. The handler keeps no state of its own between events.
class TBUIHierarchyBrowserEventHander : public DVHostedWidgetEH {
public:
    explicit TBUIHierarchyBrowserEventHander(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}

    bool16 LButtonDn(IEvent* event) override { return ButtonDown(event); }
    // The second press of a double click takes the same path, so it too can select a member or
    // start a column drag.
    bool16 ButtonDblClk(IEvent* event) override { return ButtonDown(event); }

    bool16 MouseWheel(IEvent* event) override
    {
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (!data || !view || !event) return kFalse;
        PMPoint amount = event->GetWheelDelta(IEvent::kWheelPrecise);
        // When the precise deltas are both zero, the line counts are used instead. Across, a line
        // counts as 16, so 3 lines scroll by 48.
        if (ToDouble(amount.X()) == 0 && ToDouble(amount.Y()) == 0) {
            const PMPoint lines = event->GetWheelDelta(IEvent::kWheelLines);
            amount = PMPoint(lines.X() * 16, lines.Y());
        }
        const PMPoint p = view->GlobalToWindow(event->GlobalWhere());
        ITBUIHierarchyData::Level* under = nullptr;
        // The column is looked up before anything scrolls, since the scroll across redraws the
        // browser and can move another column under the pointer.
        for (int32 i = 0; i < data->GetLevelCount(); ++i)
            if (BrowserContains(data->GetLevel(i)->GetFrame(), p)) under = data->GetLevel(i);
        data->ScrollHorizontally(static_cast<int32>(ToDouble(amount.X())), kTrue);
        // With no column under the pointer this receives null and does nothing, so only the scroll
        // across takes effect.
        data->ScrollLevel(under, static_cast<int32>(ToDouble(amount.Y())));
        return kTrue;
    }

    // Returns kTrue for any key, including those that move nothing.
    bool16 KeyDown(IEvent* event) override
    {
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (!data || !event) return kTrue;
        const VirtualKey key = event->GetVirtualKey();
        if (key == kVirtualUpArrowKey) data->SelectPreviousMember();
        if (key == kVirtualDownArrowKey) data->SelectNextMember();
        if (key == kVirtualRightArrowKey) data->SelectFirstChildMember();
        if (key == kVirtualLeftArrowKey) data->SelectParentMember();
        if (key == kVirtualPageDownKey) data->PageDown();
        if (key == kVirtualPageUpKey) data->PageUp();
        return kTrue;
    }

    void PostGetKeyFocus() override { Focus(kTrue); }
    void GiveUpKeyFocus() override { Focus(kFalse); }
    bool16 CanHaveKeyFocus() const override { return kTrue; }
    bool16 WantsTabKeyFocus() const override { return kTrue; }

private:
    void Focus(bool16 focus)
    {
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (!data) return;
        data->SetHasFocus(focus);
        data->Redraw(0);
    }

    // The steps run in a fixed order: find the dialog, select its focus widget, try a column drag,
    // then look for a member.
    bool16 ButtonDown(IEvent* event)
    {
        InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
        IPMUnknown* owner = parent ? parent->GetParent() : nullptr;
        InterfacePtr<IPanelControlData> panel(owner, IID_IPANELCONTROLDATA);
        InterfacePtr<IDialogController> dialog(owner, IID_IDIALOGCONTROLLER);
        if (!panel || !dialog) return kTrue;
        dialog->SelectDialogWidget(kBrowserFocusWidgetID);
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (!data) return kTrue;
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (!view || !event) return kFalse;
        const PMPoint p = view->GlobalToWindow(event->GlobalWhere());
        // The band around an edge overlaps the rows beside it, so a drag must be tried before the
        // members. A press there that doesn't become a drag falls through and selects the row.
        if (DragColumnEdge(data, event, p)) return kTrue;
        for (int32 i = 0; i < data->GetLevelCount(); ++i) {
            ITBUIHierarchyData::Level* level = data->GetLevel(i);
            for (int32 j = 0; j < level->GetMemberCount(); ++j) {
                if (!BrowserContains(level->GetMember(j)->GetFrame(), p)) continue;
                data->SelectMember(level->GetMember(j));
                // The search ends here because SelectMember may have released the columns to the
                // right and added a new one.
                return kTrue;
            }
        }
        return kTrue;
    }

    // A drag on the band 2 pixels either side of a column's right edge; false when no
    // drag takes place there.
    static bool DragColumnEdge(ITBUIHierarchyData* data, IEvent* event, const PMPoint& p)
    {
        for (int32 k = 0; k < data->GetLevelCount(); ++k) {
            const PMRect frame = data->GetLevel(k)->GetFrame();
            // A right edge at 300 gives a band from 298 to 302. The first column whose band holds
            // the point takes the drag.
            const PMRect band(frame.Right() - 2, frame.Top(), frame.Right() + 2, frame.Bottom());
            if (!BrowserContains(band, p)) continue;
            const int32 startWidth = data->GetColumnWidth(k);
            const int32 startX = static_cast<int32>(ToDouble(event->GlobalWhere().X()));
            bool16 patient = kFalse;
            if (!IsUserStartingDrag(event, patient)) return false;
            // Created only once a drag has begun; leaving the function gives the cursor back.
            const BrowserDragCursor cursor;
            // A start value that lets the first pass set the width; later passes skip the work
            // until the pointer moves.
            PMPoint last(-1, -1);
            while (IsMouseButtonDown()) {
                // Only the mouse moves waiting meanwhile go: keys typed during the drag arrive.
                PendingEvents::DiscardMouseMoves();
                const PMPoint now = GetGlobalMouseLocation();
                if (now == last) continue;
                last = now;
                // Measured from the start of the drag, not from the last step, so the limits cause
                // no drift. From width 120 at x 400, moving to x 300 gives 20, raised to 50; back
                // at x 360 the width is 80.
                int32 width = startWidth + (static_cast<int32>(ToDouble(now.X())) - startX);
                if (width < kBrowserMinimumWidth) width = kBrowserMinimumWidth;
                if (width > kBrowserMaximumWidth) width = kBrowserMaximumWidth;
                data->SetColumnWidth(k, width);
                // A narrower column can leave the offset too far left. A delta of 0 just applies
                // the limits again, and the redraw is left to the next call.
                data->ScrollHorizontally(0, kFalse);
                data->Redraw(0);
            }
            return true;
        }
        return false;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserEventHander, kTBUIHierarchyBrowserEventHandlerImpl)
