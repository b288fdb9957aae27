/*
 * Keeps a widget's frame, visibility and enabled state, and turns points between screen, window
 * and widget coordinates. Frames are relative to the holder, so GetBBox climbs the parents to
 * reach window coordinates and the point conversions build on it. Changes made through the setters
 * call PreDirty first, then store, then pass through Invalidate, which marks an area with
 * DrawPass. ForceRedraw can draw at once unless drawing is being deferred. ReadWrite carries the
 * lasting fields to and from a stream.
 */
#include "ui/DVControlView.h"

#include "DrawPass.h"
#include "ui/EventDispatcher.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

#include <atomic>

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DVControlView, kControlViewImpl)

namespace {

// Raised in the constructor and lowered in the destructor, so CountLive gives the number of views
// that exist now. It is atomic so that views may come and go on different threads.
std::atomic<int64> gLiveControlViews{0};

// The window holding `view`'s boss (one reference), or null.
InterfacePtr<IWindow> QueryViewWindow(const IControlView* view)
{
    // The window's own view is asked first; for a widget, the search goes up through its parent.
    InterfacePtr<IWindow> own(view, IID_IWINDOW);
    if (own) return own;
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    return InterfacePtr<IWindow>(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
}

}  // namespace

DVControlView::DVControlView(IPMUnknown* boss) : CPMUnknown<IControlView>(boss)
{
    ++gLiveControlViews;
}

DVControlView::~DVControlView()
{
    --gLiveControlViews;
}

int64 DVControlView::CountLive()
{
    return gLiveControlViews.load();
}

// MoveTo and Resize end here. The frame is taken as given; size limits are applied in Resize
// alone.
void DVControlView::SetFrame(const PMRect& frame, bool16 invalidate)
{
    PreDirty();
    fFrame = frame;
    if (invalidate) Invalidate();
}

void DVControlView::MoveTo(const PMPoint& where, bool16 invalidate)
{
    PMRect frame = fFrame;
    frame.MoveTo(where);
    SetFrame(frame, invalidate);
}

// Keeps the top left corner and changes the size, after ConstrainDimensions has had its say.
void DVControlView::Resize(const PMPoint& dimensions, bool16 invalidate)
{
    const PMPoint allowed = ConstrainDimensions(dimensions);
    PMRect frame = fFrame;
    frame.SetWidth(allowed.X());
    frame.SetHeight(allowed.Y());
    SetFrame(frame, invalidate);
}

PMRect DVControlView::GetBBox() const
{
    // A window's own box is its content at 0,0; a widget's is its frame moved by its
    // holder's box.
    InterfacePtr<IWindow> window(this, IID_IWINDOW);
    if (window) return PMRect(0, 0, fFrame.Width(), fFrame.Height());
    PMRect box = fFrame;
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> holder(parent ? parent->GetParent() : nullptr, IID_ICONTROLVIEW);
    // Recursive: the holder's box already includes its own holders. A panel at 10, 20 in a window
    // with a button at 5, 5 inside it puts the button's box at 15, 25.
    if (holder) {
        const PMPoint origin = holder->GetBBox().LeftTop();
        box.MoveRel(origin.X(), origin.Y());
    }
    return box;
}

void DVControlView::Show(bool16 doShow)
{
    const bool16 visible = doShow ? kTrue : kFalse;
    // An unchanged state returns before PreDirty, so repeated calls cause no drawing.
    if (fVisible == visible) return;
    PreDirty();
    fVisible = visible;
    Invalidate();
}

void DVControlView::Enable(bool16 enable, bool16 invalidate)
{
    const bool16 enabled = enable ? kTrue : kFalse;
    if (fEnabled == enabled) return;
    PreDirty();
    fEnabled = enabled;
    if (invalidate) Invalidate();
}

// Draws at once only if asked to and DrawPass is not deferring; otherwise the area is queued or
// marked for later. In those two cases the result says whether the view is showing, not that it
// has been drawn.
bool16 DVControlView::ForceRedraw(const PMRect* area, bool16 now)
{
    ++fRedrawCount;
    if (now && !DrawPass::IsDeferring()) return DrawPass::DrawNow(this, area);
    if (now)
        DrawPass::DeferNow(this, area);
    else
        DrawPass::Mark(this, area);
    return EventDispatcher::IsShowing(this);
}

void DVControlView::Invalidate(const PMRect* area)
{
    ++fInvalidateCount;
    DrawPass::Mark(this, area);
}

// With the window at 100, 50, the screen point 130, 90 becomes 30, 40. A view outside any window
// gets the point back unchanged.
PMPoint DVControlView::GlobalToWindow(const PMPoint& global) const
{
    InterfacePtr<IWindow> window = QueryViewWindow(this);
    return window ? global - window->GetOrigin() : global;
}

PMPoint DVControlView::WindowToGlobal(const PMPoint& point) const
{
    InterfacePtr<IWindow> window = QueryViewWindow(this);
    return window ? point + window->GetOrigin() : point;
}

PMPoint DVControlView::GlobalToView(const PMPoint& global) const
{
    // Goes through window coordinates, as GetBBox is relative to the window. ViewToGlobal undoes
    // the same two steps in reverse order.
    return GlobalToWindow(global) - GetBBox().LeftTop();
}

PMPoint DVControlView::ViewToGlobal(const PMPoint& view) const
{
    return WindowToGlobal(view + GetBBox().LeftTop());
}

PMMatrix DVControlView::GetContentToWindowTransform() const
{
    const PMPoint origin = GetBBox().LeftTop();
    return PMMatrix(1, 0, 0, 1, origin.X(), origin.Y());
}

PMReal DVControlView::GetDisplayScale() const
{
    InterfacePtr<IWindow> window = QueryViewWindow(this);
    return window ? window->GetDisplayScale() : PMReal(1);
}

// One routine serves reading and writing, so the order of the fields is the stored format:
// changing it makes existing data unreadable. The ID passes through a local int32 and is assigned
// back, which matters when reading.
void DVControlView::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 id = static_cast<int32>(fWidgetID.Get());
    stream->XferInt32(id);
    fWidgetID = WidgetID(static_cast<uint32>(id));
    fFrame.ReadWrite(stream);
    stream->XferBool(fVisible);
    stream->XferBool(fEnabled);
}
