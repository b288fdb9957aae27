// The draw pass: marked widgets drawn once per idle slice, window by window, in tree
// order, each on a port reset for it, so one widget's faults (a throw, saves left open)
// never spoil the next; the faults are recorded in the window's draw.

#include "DrawPass.h"

#include "UIAccess.h"

#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/CIdleTask.h"
#include "session/IIdleTask.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWidgetUtils.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

namespace {

std::string WidgetName(const IControlView* widget)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(widget->GetWidgetID().Get()));
    return text;
}

InterfacePtr<IWindow> QueryWindowOf(const IControlView* view)
{
    InterfacePtr<IWindow> own(view, IID_IWINDOW);
    if (own) return own;
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    return InterfacePtr<IWindow>(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
}

struct Marked {
    InterfacePtr<IControlView> fWidget;
    RectRegion fArea;
};

struct WindowDraw {
    InterfacePtr<IGraphicsPort> fPort;
    std::vector<Marked> fMarked;
};

class DrawPassState : public CPMUnknown<IDrawPass> {
public:
    explicit DrawPassState(IPMUnknown* boss) : CPMUnknown<IDrawPass>(boss) {}

    void Mark(IControlView* widget, const PMRect* area) override
    {
        InterfacePtr<IWindow> window = QueryWindowOf(widget);
        if (!widget || !window || !window->IsOpen()) return;
        const RectRegion region(area ? *area : widget->GetBBox());
        std::vector<Marked>& marked = fWindows[window.get()].fMarked;
        for (Marked& entry : marked)
            if (entry.fWidget.get() == widget) {
                entry.fArea.Union(region);
                return;
            }
        widget->AddRef();
        marked.push_back({InterfacePtr<IControlView>(widget), region});
        InterfacePtr<IIdleTask> task(this, IID_IDRAWPASSTASK);
        if (task) task->InstallTask(0);
    }

    bool16 DrawNow(IControlView* widget, const PMRect* area) override
    {
        InterfacePtr<IWindow> window = QueryWindowOf(widget);
        if (!widget || !window || !window->IsOpen() || !IsShowing(widget)) {
            if (window && window->IsOpen()) {
                // What the window's dump shows as its last draw says why nothing drew.
                InterfacePtr<IDisplayList> list(PortOf(window), IID_IDISPLAYLIST);
                list->Clear();
                list->AddCall("not drawn " + WidgetName(widget) + ": it does not show");
            }
            return kFalse;
        }
        widget->AddRef();
        std::vector<Marked> now;
        now.push_back({InterfacePtr<IControlView>(widget), RectRegion(area ? *area : widget->GetBBox())});
        DrawWindow(window, now);
        return kTrue;
    }

    int32 RunPass() override
    {
        auto windows = QueryApplicationInterface<IWindowList>();
        int32 drawn = 0;
        for (int32 i = 0; windows && i < windows->Length(); ++i) {
            IWindow* window = windows->GetNthWindow(i);
            auto found = fWindows.find(window);
            if (found == fWindows.end() || found->second.fMarked.empty()) continue;
            std::vector<Marked> marked = std::move(found->second.fMarked);
            found->second.fMarked.clear();
            drawn += DrawWindow(window, marked);
        }
        // Marks of windows no longer in the list go with them.
        for (auto& [window, draw] : fWindows) draw.fMarked.clear();
        return drawn;
    }

    int32 RunPassFor(const std::vector<IControlView*>& widgets) override
    {
        int32 drawn = 0;
        for (auto& [window, draw] : fWindows) {
            std::vector<Marked> now, later;
            for (Marked& entry : draw.fMarked)
                (std::find(widgets.begin(), widgets.end(), entry.fWidget.get()) != widgets.end() ? now : later)
                    .push_back(std::move(entry));
            draw.fMarked = std::move(later);
            if (!now.empty()) drawn += DrawWindow(const_cast<IWindow*>(window), now);
        }
        return drawn;
    }

    const std::vector<std::string>& GetLastDraw(const IWindow* window) const override
    {
        static const std::vector<std::string> none;
        auto found = fWindows.find(window);
        InterfacePtr<IDisplayList> list(found == fWindows.end() ? nullptr : found->second.fPort.get(),
                                        IID_IDISPLAYLIST);
        return list ? list->GetCalls() : none;
    }

    IGraphicsPort* GetLastDrawPort(const IWindow* window) const override
    {
        auto found = fWindows.find(window);
        return found == fWindows.end() ? nullptr : found->second.fPort.get();
    }

    void Forget(const IWindow* window) override { fWindows.erase(window); }

private:
    static bool IsShowing(const IControlView* widget)
    {
        InterfacePtr<IControlView> at(widget, IID_ICONTROLVIEW);
        while (at) {
            if (!at->IsVisible()) return false;
            InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
            at = InterfacePtr<IControlView>(parent ? parent->GetParent() : nullptr, IID_ICONTROLVIEW);
        }
        return true;
    }

    int32 DrawWindow(IWindow* window, const std::vector<Marked>& marked)
    {
        IGraphicsPort* port = PortOf(window);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        InterfacePtr<IControlView> root(window, IID_ICONTROLVIEW);
        if (!list || !viewPort || !root) return 0;
        viewPort->SetDisplayScale(window->GetDisplayScale());
        list->Clear();
        list->ResetState();
        list->AddCall("window " + QuoteForRecord(window->GetTitle()) + " scale " +
                      DisplayListNumber(ToDouble(viewPort->GetDisplayScale())));
        return DrawTree(root, RectRegion(), marked, viewPort, list);
    }

    // The window's port, kept from draw to draw: its display list is the window's last draw.
    IGraphicsPort* PortOf(const IWindow* window)
    {
        WindowDraw& draw = fWindows[window];
        if (!draw.fPort) draw.fPort.reset(DrawingUtils::NewRecordingPort());
        return draw.fPort.get();
    }

    // `inherited` is what the widget's holders redraw; a widget draws that and its own marks.
    int32 DrawTree(IControlView* widget, const RectRegion& inherited, const std::vector<Marked>& marked,
                   IViewPort* viewPort, IDisplayList* list)
    {
        if (!widget->IsVisible()) return 0;
        RectRegion area = inherited;
        for (const Marked& entry : marked)
            if (entry.fWidget.get() == widget) area.Union(entry.fArea);
        area.Intersect(widget->GetBBox());
        int32 drawn = 0;
        if (!area.IsEmpty()) {
            DrawOne(widget, area, viewPort, list);
            ++drawn;
        }
        InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
        for (int32 i = 0; panel && i < panel->Length(); ++i)
            if (IControlView* child = panel->GetWidget(i)) drawn += DrawTree(child, area, marked, viewPort, list);
        return drawn;
    }

    static void DrawOne(IControlView* widget, const RectRegion& area, IViewPort* viewPort, IDisplayList* list)
    {
        const std::string name = WidgetName(widget);
        list->ResetState();
        IDisplayList::State& state = list->GetState();
        state.fClipped = true;
        state.fClip = area.GetBounds();
        list->AddCall("draw " + name + " update " + area.ToString());
        try {
            widget->Draw(viewPort, &area);
        } catch (const std::exception& fault) {
            list->AddCall("fault " + name + ": the draw threw: " + fault.what());
        } catch (...) {
            list->AddCall("fault " + name + ": the draw threw");
        }
        if (const int32 open = list->GetSaveDepth(); open > 0)
            list->AddCall("fault " + name + ": " + std::to_string(open) + " gsave(s) left open");
        list->ResetState();
    }

    std::map<const IWindow*, WindowDraw> fWindows;
};

class DrawPassTask : public CIdleTask {
public:
    explicit DrawPassTask(IPMUnknown* boss) : CIdleTask(boss, "draw pass") {}

    uint32 RunTask(uint32, IdleTimer*) override
    {
        InterfacePtr<IDrawPass> pass(this, IID_IDRAWPASS);
        if (pass) pass->RunPass();
        return kIdleTaskDontRunAgain;
    }
};

class WidgetUtils : public CPMUnknown<IWidgetUtils> {
public:
    explicit WidgetUtils(IPMUnknown* boss) : CPMUnknown<IWidgetUtils>(boss) {}

    PMReal GetDisplayScale(const IControlView* view) const override { return view ? view->GetDisplayScale() : 1; }
};

}  // namespace

namespace DrawPass {

void Mark(IControlView* widget, const PMRect* area)
{
    if (auto pass = QueryApplicationInterface<IDrawPass>()) pass->Mark(widget, area);
}

bool16 DrawNow(IControlView* widget, const PMRect* area)
{
    auto pass = QueryApplicationInterface<IDrawPass>();
    return pass ? pass->DrawNow(widget, area) : kFalse;
}

const std::vector<std::string>& GetLastDraw(const IWindow* window)
{
    static const std::vector<std::string> none;
    auto pass = QueryApplicationInterface<IDrawPass>();
    return pass ? pass->GetLastDraw(window) : none;
}

void Forget(const IWindow* window)
{
    if (auto pass = QueryApplicationInterface<IDrawPass>()) pass->Forget(window);
}

namespace {

// Events being handled, one inside the other, and the widgets whose redraw asked for now waits.
int32 gDeferDepth = 0;
std::vector<IControlView*> gDeferredNow;

}  // namespace

DeferScope::DeferScope()
{
    ++gDeferDepth;
}

DeferScope::~DeferScope()
{
    if (--gDeferDepth == 0) DrawDeferred();
}

bool IsDeferring()
{
    return gDeferDepth > 0;
}

void DeferNow(IControlView* widget, const PMRect* area)
{
    Mark(widget, area);
    // Only compared: the mark holds the widget while it waits.
    if (std::find(gDeferredNow.begin(), gDeferredNow.end(), widget) == gDeferredNow.end())
        gDeferredNow.push_back(widget);
}

void DrawDeferred()
{
    if (gDeferredNow.empty()) return;
    const std::vector<IControlView*> widgets = std::move(gDeferredNow);
    gDeferredNow.clear();
    // Their invalidations go with them; what else was marked waits for the idle pass.
    if (auto pass = QueryApplicationInterface<IDrawPass>()) pass->RunPassFor(widgets);
}

UserWaitScope::UserWaitScope() : fDepth(gDeferDepth)
{
    DrawDeferred();
    gDeferDepth = 0;
}

UserWaitScope::~UserWaitScope()
{
    DrawDeferred();
    gDeferDepth = fDepth;
}

}  // namespace DrawPass

REGISTER_HOST_IMPLEMENTATION(DrawPassState, kDrawPassImpl)
REGISTER_HOST_IMPLEMENTATION(DrawPassTask, kDrawPassTaskImpl)
REGISTER_HOST_IMPLEMENTATION(WidgetUtils, kWidgetUtilsImpl)
