// Tool tips and cursors: which widget under the mouse has a say, and the session's cursor
// manager that keeps what was shown.

#include "UIAccess.h"

#include "drawing/IDragDropController.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/CCursorRegion.h"
#include "ui/CursorUtils.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/ICursorMgr.h"
#include "ui/ICursorProvider.h"
#include "ui/ICursorRegion.h"
#include "ui/ITip.h"
#include "ui/IWidgetParent.h"
#include "ui/TipUtils.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Interface `iid` of the widget under `global`, or of the nearest widget holding it that
// has one; with that widget.
template <class I>
InterfacePtr<I> QueryUnderMouse(const PMPoint& global, InterfacePtr<IControlView>& owner)
{
    // The climb starts at the innermost widget and goes up through its parents, so an inner
    // widget's answer wins over that of its containers. The owner is set only when something is
    // found.
    for (IPMUnknown* widget = EventDispatcher::FindWidgetAt(global); widget;) {
        InterfacePtr<I> found(widget, I::kDefaultIID);
        if (found) {
            owner = InterfacePtr<IControlView>(widget, IID_ICONTROLVIEW);
            return found;
        }
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        widget = parent ? parent->GetParent() : nullptr;
    }
    return InterfacePtr<I>();
}

// Keeps one ordinary cursor and a list of modal ones that override it. Each change follows the
// same steps: note the cursor showing before, change the state, then compare with what shows now.
// The copy must be taken first, or the comparison would find no difference.
class CursorMgr : public CPMUnknown<ICursorMgr> {
public:
    explicit CursorMgr(IPMUnknown* boss) : CPMUnknown<ICursorMgr>(boss) {}

    void SetCursor(const CursorSpec& cursor) override
    {
        const CursorSpec before = GetCursor();
        fCursor = cursor;
        // While a modal cursor is held, the new cursor is stored but not shown, so nothing is
        // recorded here; it appears once the last modal cursor is released.
        if (GetCursor() != before) fRecord.push_back("set " + cursor.Describe());
        TellDragOfChange(before);
    }

    CursorSpec GetCursor() const override
    {
        if (fModal.empty()) return fCursor;
        // max_element returns the first of equal maxima, so among equal priorities the cursor
        // acquired earliest shows: with priorities 1, 5, 5 it is the second one.
        return std::max_element(fModal.begin(), fModal.end(),
                                [](const Modal& a, const Modal& b) { return a.fPriority < b.fPriority; })
            ->fCursor;
    }

    int32 AcquireModalCursor(const CursorSpec& cursor, int32 priority) override
    {
        const CursorSpec before = GetCursor();
        // Tokens start at 1 and are not reused after release, so an old token cannot release a
        // newer cursor.
        fModal.push_back({++fLastToken, cursor, priority});
        // Recorded even when a higher priority keeps this cursor from showing, unlike an ordinary
        // cursor, which is recorded only if the display changes.
        fRecord.push_back("modal " + cursor.Describe() + " priority " + std::to_string(priority));
        TellDragOfChange(before);
        return fLastToken;
    }

    void ReleaseModalCursor(int32 token) override
    {
        const CursorSpec before = GetCursor();
        // An unknown or already released token erases nothing and leaves no record. Cursors may be
        // released in any order, since the token and not the position picks the entry.
        if (std::erase_if(fModal, [token](const Modal& m) { return m.fToken == token; }) > 0)
            fRecord.push_back("released modal, showing " + GetCursor().Describe());
        TellDragOfChange(before);
    }

    const std::vector<std::string>& GetRecord() const override { return fRecord; }

private:
    // While a drag is under way the cursor is the targets' answer to the user: each change
    // goes into the drag's record.
    void TellDragOfChange(const CursorSpec& before) const
    {
        const CursorSpec shown = GetCursor();
        if (shown == before) return;
        InterfacePtr<IDragDropController> drag(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        if (drag && drag->IsDragInProgress())
            RecordUserInterface(UserEventKind::kDrag, "shows", 0, PMString(), shown.Describe());
    }

    struct Modal {
        int32 fToken;
        CursorSpec fCursor;
        int32 fPriority;
    };

    CursorSpec fCursor = kDefaultCursor;
    std::vector<Modal> fModal;
    int32 fLastToken = 0;
    std::vector<std::string> fRecord;
};

// The widget's provider for the mouse at `global`: a widget with a cursor region has a
// say only inside the region.
InterfacePtr<ICursorProvider> QueryProviderAt(const IPMUnknown* widget, const PMPoint& global)
{
    // A widget with a region answers null when the mouse is outside it, and the caller's climb
    // then goes on to the parent. Without a region the widget's own provider is taken as it is.
    InterfacePtr<ICursorRegion> region(widget, IID_ICURSORREGION);
    if (!region) return InterfacePtr<ICursorProvider>(widget, IID_ICURSORPROVIDER);
    return InterfacePtr<ICursorProvider>(region->IsInRegion(global) ? region->QueryCursorProvider() : nullptr);
}

// The provider of the widget under the mouse, or of the nearest widget holding it that has
// a say there; with that widget.
InterfacePtr<ICursorProvider> QueryProviderUnderMouse(const PMPoint& global, InterfacePtr<IControlView>& owner)
{
    for (IPMUnknown* widget = EventDispatcher::FindWidgetAt(global); widget;) {
        if (InterfacePtr<ICursorProvider> found = QueryProviderAt(widget, global)) {
            owner = InterfacePtr<IControlView>(widget, IID_ICONTROLVIEW);
            return found;
        }
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        widget = parent ? parent->GetParent() : nullptr;
    }
    return InterfacePtr<ICursorProvider>();
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CursorMgr, kCursorMgrImpl)
REGISTER_HOST_IMPLEMENTATION(CCursorRegion, kCursorRegionImpl)

bool16 CCursorRegion::IsInRegion(const PMPoint& global) const
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!view) return kFalse;
    const PMRect box = view->GetBBox();
    const PMPoint where = view->GlobalToWindow(global);
    // Left and top edges count as inside, right and bottom do not: in a box from 10 to 30, x = 10
    // is in and x = 30 is out. Widgets that share an edge therefore do not both claim it.
    return where.X() >= box.Left() && where.X() < box.Right() && where.Y() >= box.Top() && where.Y() < box.Bottom();
}

ICursorProvider* CCursorRegion::QueryCursorProvider() const
{
    // The reference gained by the query passes to the caller; QueryProviderAt puts it straight
    // into a holder.
    return static_cast<ICursorProvider*>(QueryInterface(IID_ICURSORPROVIDER));
}

std::string CursorSpec::Describe() const
{
    char text[48];
    // The longest text, with an 11-character number and eight hex digits, takes 32 characters and
    // the terminator, so it fits the buffer. A longer format would be cut off by snprintf, not
    // overrun it.
    std::snprintf(text, sizeof text, "cursor %d of 0x%x", fCursorID, static_cast<unsigned>(fPlugin.Get()));
    return text;
}

ICursorMgr* GetCursorMgr()
{
    // The holder drops its reference on return, so callers get a borrowed pointer that they must
    // not release.
    InterfacePtr<ICursorMgr> manager(GetExecutionContextSession(), IID_ICURSORMGR);
    return manager.get();
}

int32 AcquireModalCursor(const CursorSpec& cursor, int32 priority)
{
    ICursorMgr* manager = GetCursorMgr();
    // Zero means that no cursor was acquired, as the manager's first token is 1.
    return manager ? manager->AcquireModalCursor(cursor, priority) : 0;
}

PMString TipUtils::GetTipTextAt(const PMPoint& global)
{
    InterfacePtr<IControlView> owner;
    InterfacePtr<ITip> tip = QueryUnderMouse<ITip>(global, owner);
    if (!tip || !owner) return PMString();
    // The tip gets the mouse position in window coordinates, converted by the view of the widget
    // that owns the tip, which need not be the innermost one under the mouse.
    PMString text = tip->GetTipText(owner->GlobalToWindow(global));
    return text;
}

CursorSpec CursorUtils::UpdateCursorAt(const PMPoint& global, uint32 modifiers)
{
    InterfacePtr<IControlView> owner;
    InterfacePtr<ICursorProvider> provider = QueryProviderUnderMouse(global, owner);
    const CursorSpec cursor = provider ? provider->GetCursor(owner, global, modifiers) : kDefaultCursor;
    // The cursor is set on every call, the default one too, so leaving a widget with a provider
    // resets what it had set. The value returned is the one chosen for this position; a modal
    // cursor may still be showing instead.
    if (ICursorMgr* manager = GetCursorMgr()) manager->SetCursor(cursor);
    return cursor;
}
