// The windows: a dialog's or a palette's (IWindow), and the application's list of open
// ones (IWindowList). A window holds its key focus widget with a reference, so the focus
// never names a widget that is gone.

#include "DrawPass.h"
#include "UIAccess.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/IControlView.h"
#include "ui/IEventHandler.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"

#include <algorithm>
#include <vector>

namespace {

class Window : public CPMUnknown<IWindow> {
public:
    explicit Window(IPMUnknown* boss) : CPMUnknown<IWindow>(boss) {}

    PMString GetTitle() const override { return fTitle; }
    void SetTitle(const PMString& title) override { fTitle = title; }
    PMPoint GetOrigin() const override { return fOrigin; }
    void SetOrigin(const PMPoint& origin) override { fOrigin = origin; }
    PMReal GetDisplayScale() const override { return fScale; }
    void SetDisplayScale(const PMReal& scale) override { fScale = scale > 0 ? scale : PMReal(1); }
    bool16 IsOpen() const override { return fOpen; }

    void OpenWindow() override
    {
        if (fOpen) return;
        fOpen = kTrue;
        if (auto windows = QueryApplicationInterface<IWindowList>()) windows->AddWindow(this);
        // A window shows all it holds at the next draw.
        InterfacePtr<IControlView> content(this, IID_ICONTROLVIEW);
        if (content) content->Invalidate();
    }

    void CloseWindow() override
    {
        if (!fOpen) return;
        fOpen = kFalse;
        InterfacePtr<IEventHandler> gaveUp(ReleaseFocus());
        if (gaveUp) gaveUp->PostGiveUpKeyFocus();
        if (auto windows = QueryApplicationInterface<IWindowList>()) windows->RemoveWindow(this);
        DrawPass::Forget(this);
    }

    IControlView* GetKeyFocus() const override { return fFocus.get(); }

    bool16 SetKeyFocus(IControlView* widget) override
    {
        if (widget == fFocus.get()) return kTrue;
        InterfacePtr<IEventHandler> next(widget, IID_IEVENTHANDLER);
        if (widget && (!next || !next->CanHaveKeyFocus())) return kFalse;
        InterfacePtr<IEventHandler> current(fFocus, IID_IEVENTHANDLER);
        if (current && widget && !current->WillingToGiveUpKeyFocus()) return kFalse;
        InterfacePtr<IEventHandler> gaveUp(ReleaseFocus());
        if (widget) {
            widget->AddRef();
            fFocus.reset(widget);
            next->GetKeyFocus();
        }
        // Both hear once the move is complete, the one that gave the keys up first.
        if (gaveUp) gaveUp->PostGiveUpKeyFocus();
        if (widget) next->PostGetKeyFocus();
        return kTrue;
    }

private:
    // The handler of the widget that gave the focus up (one reference), or null.
    IEventHandler* ReleaseFocus()
    {
        InterfacePtr<IControlView> old(fFocus.forget());
        InterfacePtr<IEventHandler> handler(old, IID_IEVENTHANDLER);
        if (handler) handler->GiveUpKeyFocus();
        return handler.forget();
    }

    PMString fTitle;
    PMPoint fOrigin;
    PMReal fScale = 1;
    bool16 fOpen = kFalse;
    InterfacePtr<IControlView> fFocus;
};

class WindowList : public CPMUnknown<IWindowList> {
public:
    explicit WindowList(IPMUnknown* boss) : CPMUnknown<IWindowList>(boss) {}

    int32 Length() const override { return static_cast<int32>(fWindows.size()); }
    IWindow* GetNthWindow(int32 index) const override
    {
        return index >= 0 && index < Length() ? fWindows[static_cast<size_t>(index)] : nullptr;
    }
    void AddWindow(IWindow* window) override
    {
        RemoveWindow(window);
        if (window) fWindows.insert(fWindows.begin(), window);
    }
    void BringToFront(IWindow* window) override
    {
        if (std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end()) AddWindow(window);
    }
    void RemoveWindow(IWindow* window) override { std::erase(fWindows, window); }

private:
    // Open windows are held by their dialogs and palettes; a window leaves the list as it closes.
    std::vector<IWindow*> fWindows;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(Window, kWindowImpl)
REGISTER_HOST_IMPLEMENTATION(WindowList, kWindowListImpl)
