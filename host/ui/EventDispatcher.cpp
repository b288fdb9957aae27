#include "ui/EventDispatcher.h"

#include "DrawPass.h"
#include "MouseState.h"
#include "UIAccess.h"
#include "WidgetActions.h"
#include "WidgetKinds.h"
#include "WidgetTree.h"

#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"

#include <cstdio>
#include <vector>

namespace {

bool ContainsPoint(const PMRect& box, const PMPoint& point)
{
    return point.X() >= box.Left() && point.X() < box.Right() && point.Y() >= box.Top() && point.Y() < box.Bottom();
}

IWindow* FrontModalWindow()
{
    auto dialogs = QueryApplicationInterface<IDialogMgr>();
    IDialog* modal = dialogs ? dialogs->GetFrontModalDialog() : nullptr;
    InterfacePtr<IWindow> window(modal, IID_IWINDOW);
    return window.get();
}

bool WindowContains(IWindow* window, const PMPoint& global)
{
    InterfacePtr<IControlView> view(window, IID_ICONTROLVIEW);
    if (!view) return false;
    const PMRect frame = view->GetFrame();
    const PMPoint origin = window->GetOrigin();
    return ContainsPoint(PMRect(origin.X(), origin.Y(), origin.X() + frame.Width(), origin.Y() + frame.Height()),
                         global);
}

// The deepest shown widget under `point` (window coordinates) from `view` down, the later
// of two overlapping widgets winning; a disabled widget stops the search at its holder.
IControlView* HitWidget(IControlView* view, const PMPoint& point)
{
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    for (int32 i = panel ? panel->Length() - 1 : -1; i >= 0; --i) {
        IControlView* child = panel->GetWidget(i);
        if (!child->IsVisible() || !ContainsPoint(child->GetBBox(), point)) continue;
        return child->IsEnabled() ? HitWidget(child, point) : view;
    }
    return view;
}

IControlView* HolderOf(const IControlView* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> holder(parent ? parent->GetParent() : nullptr, IID_ICONTROLVIEW);
    return holder.get();
}

bool16 CallHandler(IEventHandler* handler, IEvent* event)
{
    switch (event->GetType()) {
        case IEvent::kLButtonDn:
            return handler->LButtonDn(event);
        case IEvent::kLButtonUp:
            return handler->LButtonUp(event);
        case IEvent::kRButtonDn:
            return handler->RButtonDn(event);
        case IEvent::kRButtonUp:
            return handler->RButtonUp(event);
        case IEvent::kButtonDblClk:
            return handler->ButtonDblClk(event);
        case IEvent::kButtonTrplClk:
            return handler->ButtonTrplClk(event);
        case IEvent::kMouseMove:
            return handler->MouseMove(event);
        case IEvent::kMouseWheel:
            return handler->MouseWheel(event);
        case IEvent::kKeyDown:
            return event->CommandKeyDown() ? handler->KeyCmd(event) : handler->KeyDown(event);
        case IEvent::kKeyUp:
            return handler->KeyUp(event);
    }
    return kFalse;
}

// The handlers from `target` up to its window, until one handles the event; the widget
// that did, or null.
IControlView* DeliverEvent(IControlView* target, IEvent* event)
{
    for (IControlView* widget = target; widget; widget = HolderOf(widget)) {
        // A handler may close the window and let its widgets go: hold the one it is on.
        InterfacePtr<IControlView> held(widget, IID_ICONTROLVIEW);
        InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
        if (handler && CallHandler(handler, event)) return widget;
    }
    return nullptr;
}

std::string DescribeEventPoint(const PMPoint& point)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

void RecordEvent(IEvent* event, IControlView* target, IControlView* handledBy, const std::string& where)
{
    std::string detail = where;
    if (target) detail += std::string(detail.empty() ? "" : " ") + "to " + WidgetKinds::GetKindName(target);
    detail += handledBy ? " handled" : " not handled";
    if (handledBy && handledBy != target) {
        char by[32];
        std::snprintf(by, sizeof by, " by 0x%x", static_cast<unsigned>(handledBy->GetWidgetID().Get()));
        detail += by;
    }
    RecordUserInterface(UserEventKind::kEvent, event->GetTypeName(),
                        target ? static_cast<int32>(target->GetWidgetID().Get()) : 0, PMString(), detail);
}

// The button a dialog's window answers Return (OK) or Escape (Cancel) with.
bool16 PressDialogButton(IWindow* window, const WidgetID& button)
{
    InterfacePtr<IDialog> dialog(window, IID_IDIALOG);
    InterfacePtr<IPanelControlData> panel(dialog ? dialog->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
    IControlView* found = panel ? panel->FindWidget(button) : nullptr;
    if (!found || !EventDispatcher::IsShowing(found) || !EventDispatcher::IsEnabledWithHolders(found)) return kFalse;
    return WidgetActions::PressButton(found);
}

bool16 AnswerUnhandledKey(IWindow* window, IEvent* event)
{
    if (event->GetType() != IEvent::kKeyDown || !window) return kFalse;
    const VirtualKey key = event->GetVirtualKey();
    if (key == kVirtualTabKey) return EventDispatcher::MoveKeyFocus(window, event->ShiftKeyDown() ? kFalse : kTrue);
    if (key == kVirtualReturnKey || key == kVirtualEnterKey) return PressDialogButton(window, kOKButtonWidgetID);
    if (key == kVirtualEscapeKey) return PressDialogButton(window, kCancelButtonWidgetID);
    return kFalse;
}

bool16 DispatchKeyEvent(IEvent* event)
{
    IWindow* window = EventDispatcher::GetKeyWindow();
    InterfacePtr<IWindow> held(window, IID_IWINDOW);
    InterfacePtr<IControlView> windowView(window, IID_ICONTROLVIEW);
    IControlView* target = window ? window->GetKeyFocus() : nullptr;
    if (!target) target = windowView;
    IControlView* handledBy = target ? DeliverEvent(target, event) : nullptr;
    bool16 handled = handledBy != nullptr;
    if (!handled) handled = AnswerUnhandledKey(window, event);
    RecordEvent(event, target, handledBy ? handledBy : (handled ? target : nullptr),
                "key " + event->GetVirtualKey().GetName());
    return handled;
}

bool16 DispatchMouseEvent(IEvent* event)
{
    const PMPoint where = event->GlobalWhere();
    const IEvent::EventType type = event->GetType();
    if (type == IEvent::kLButtonDn || type == IEvent::kButtonDblClk || type == IEvent::kButtonTrplClk)
        MouseState::NoteEvent(where, true);
    else if (type == IEvent::kLButtonUp)
        MouseState::NoteEvent(where, false);
    else
        MouseState::NoteEvent(where, MouseState::IsButtonDown());
    IWindow* window = EventDispatcher::FindWindowAt(where);
    InterfacePtr<IWindow> held(window, IID_IWINDOW);
    InterfacePtr<IControlView> windowView(window, IID_ICONTROLVIEW);
    if (!windowView) {
        RecordEvent(event, nullptr, nullptr, "at " + DescribeEventPoint(where) + " outside every window it may reach");
        return kFalse;
    }
    IControlView* target = HitWidget(windowView, windowView->GlobalToWindow(where));
    InterfacePtr<IControlView> heldTarget(target, IID_ICONTROLVIEW);
    if (type == IEvent::kLButtonDn) {
        InterfacePtr<IEventHandler> handler(target, IID_IEVENTHANDLER);
        if (handler && handler->CanHaveKeyFocus()) window->SetKeyFocus(target);
    }
    IControlView* handledBy = DeliverEvent(target, event);
    RecordEvent(event, target, handledBy, "at " + DescribeEventPoint(where));
    return handledBy != nullptr;
}

}  // namespace

bool16 EventDispatcher::Dispatch(IEvent* event)
{
    if (!event) return kFalse;
    const DrawPass::DeferScope once;
    const IEvent::EventType type = event->GetType();
    if (type == IEvent::kKeyDown || type == IEvent::kKeyUp) return DispatchKeyEvent(event);
    return DispatchMouseEvent(event);
}

IWindow* EventDispatcher::FindWindowAt(const PMPoint& global)
{
    if (IWindow* modal = FrontModalWindow()) return WindowContains(modal, global) ? modal : nullptr;
    auto windows = QueryApplicationInterface<IWindowList>();
    for (int32 i = 0; windows && i < windows->Length(); ++i) {
        IWindow* window = windows->GetNthWindow(i);
        if (WindowContains(window, global)) return window;
    }
    return nullptr;
}

IControlView* EventDispatcher::FindWidgetAt(const PMPoint& global)
{
    InterfacePtr<IControlView> windowView(FindWindowAt(global), IID_ICONTROLVIEW);
    return windowView ? HitWidget(windowView, windowView->GlobalToWindow(global)) : nullptr;
}

IWindow* EventDispatcher::GetKeyWindow()
{
    if (IWindow* modal = FrontModalWindow()) return modal;
    auto windows = QueryApplicationInterface<IWindowList>();
    return windows && windows->Length() > 0 ? windows->GetNthWindow(0) : nullptr;
}

bool16 EventDispatcher::MoveKeyFocus(IWindow* window, bool16 forward)
{
    InterfacePtr<IControlView> windowView(window, IID_ICONTROLVIEW);
    if (!windowView) return kFalse;
    std::vector<IControlView*> takers;
    WalkWidgetTree(windowView, [&takers](IControlView* widget) {
        if (!widget->IsVisible() || !widget->IsEnabled()) return true;
        InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
        if (handler && handler->CanHaveKeyFocus() && handler->WantsTabKeyFocus() && IsShowing(widget) &&
            IsEnabledWithHolders(widget))
            takers.push_back(widget);
        return true;
    });
    if (takers.empty()) return kFalse;
    const auto count = static_cast<int32>(takers.size());
    int32 current = -1;
    for (int32 i = 0; i < count; ++i)
        if (takers[static_cast<size_t>(i)] == window->GetKeyFocus()) current = i;
    int32 next = forward ? current + 1 : current - 1;
    if (current < 0) next = forward ? 0 : count - 1;
    next = (next % count + count) % count;
    return window->SetKeyFocus(takers[static_cast<size_t>(next)]);
}

bool16 EventDispatcher::IsShowing(const IControlView* widget)
{
    for (const IControlView* up = widget; up; up = HolderOf(up)) {
        if (!up->IsVisible()) return kFalse;
        InterfacePtr<IWindow> window(up, IID_IWINDOW);
        if (window) return window->IsOpen();
    }
    return kFalse;
}

bool16 EventDispatcher::IsEnabledWithHolders(const IControlView* widget)
{
    for (const IControlView* up = widget; up; up = HolderOf(up))
        if (!up->IsEnabled()) return kFalse;
    return widget != nullptr;
}
