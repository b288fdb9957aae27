// IPanelControlData: the widgets a widget holds. The panel holds one reference to each
// and sets itself as their widget parent; letting a widget go clears that again, so no
// widget is left pointing at a dead holder.

#include "ui/IPanelControlData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"

#include <algorithm>
#include <vector>

namespace {

// A null holder clears the link. A widget without IWidgetParent is left alone: it can still be
// held, but nothing can walk up from it.
void SetHolderOf(IControlView* widget, IPMUnknown* holder)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (parent) parent->SetParent(holder);
}

// Whether `widget` is `holder` or holds it, at any depth.
bool HoldsOrIs(const IControlView* widget, const IPMUnknown* holder)
{
    // The walk goes up from the holder, not down through the widget, so it costs no more than the
    // holder's depth. It ends at the first ancestor that is no view or has no parent.
    InterfacePtr<IControlView> holderView(holder, IID_ICONTROLVIEW);
    for (InterfacePtr<IControlView> up = holderView; up;) {
        if (up.get() == widget) return true;
        InterfacePtr<IWidgetParent> parent(up, IID_IWIDGETPARENT);
        up = InterfacePtr<IControlView>(parent ? parent->GetParent() : nullptr, IID_ICONTROLVIEW);
    }
    return false;
}

class PanelControlData : public CPMUnknown<IPanelControlData> {
public:
    explicit PanelControlData(IPMUnknown* boss) : CPMUnknown<IPanelControlData>(boss) {}
    ~PanelControlData() override { ReleaseAll(kFalse); }

    int32 Length() const override { return static_cast<int32>(fWidgets.size()); }

    IControlView* GetWidget(int32 index) const override
    {
        return index >= 0 && index < Length() ? fWidgets[static_cast<size_t>(index)] : nullptr;
    }

    int32 GetIndex(const IControlView* widget) const override
    {
        auto found = std::find(fWidgets.begin(), fWidgets.end(), widget);
        return found == fWidgets.end() ? -1 : static_cast<int32>(found - fWidgets.begin());
    }

    bool16 AddWidget(IControlView* widget, int32 position, bool16 invalidate) override
    {
        // Adding the holder itself or one of its ancestors would close a ring of parents, and the
        // upward walks here and in QueryParentFor would never end.
        if (!widget || HoldsOrIs(widget, GetBoss())) return kFalse;
        // Taken before the old holder lets go, because that holder's reference may be the last
        // one. This reference is the one fWidgets keeps.
        widget->AddRef();
        // Out of its old holder first (this one included), so it is held once.
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        InterfacePtr<IPanelControlData> oldHolder(parent ? parent->GetParent() : nullptr, IID_IPANELCONTROLDATA);
        if (oldHolder) oldHolder->RemoveWidget(widget, invalidate);
        // Length is read after the removal, so the position counts the list without the widget. In
        // A, B, C, moving A to 2 gives B, C, A; a negative or too large position appends.
        const size_t at = position < 0 || position > Length() ? fWidgets.size() : static_cast<size_t>(position);
        fWidgets.insert(fWidgets.begin() + static_cast<std::ptrdiff_t>(at), widget);
        SetHolderOf(widget, GetBoss());
        if (invalidate) widget->Invalidate();
        return kTrue;
    }

    void RemoveWidget(int32 index, bool16 invalidate) override
    {
        if (index < 0 || index >= Length()) return;
        IControlView* widget = fWidgets[static_cast<size_t>(index)];
        fWidgets.erase(fWidgets.begin() + index);
        SetHolderOf(widget, nullptr);
        // The holder is redrawn, not the widget, since the space the widget leaves belongs to the
        // holder.
        if (invalidate) InvalidateHolder();
        // Last, because this may destroy the widget.
        widget->Release();
    }

    // A widget that isn't held gives index -1, which the other overload ignores.
    void RemoveWidget(IControlView* widget, bool16 invalidate) override { RemoveWidget(GetIndex(widget), invalidate); }

    void ReleaseAll(bool16 invalidate) override
    {
        std::vector<IControlView*> widgets;
        // The member list is emptied first, so code that runs during a release finds no
        // half-released widgets here. All parents are cleared before the first release.
        widgets.swap(fWidgets);
        for (IControlView* widget : widgets) SetHolderOf(widget, nullptr);
        for (IControlView* widget : widgets) widget->Release();
        if (invalidate && !widgets.empty()) InvalidateHolder();
    }

    IControlView* FindWidget(const WidgetID& id, int32 depth) const override
    {
        // Depth 1 looks at the direct widgets, 2 at their widgets too. The search finishes one
        // widget's contents before the next sibling, so a nested match can win over a later direct
        // one.
        if (depth < 1) return nullptr;
        for (IControlView* widget : fWidgets) {
            if (widget->GetWidgetID() == id) return widget;
            InterfacePtr<IPanelControlData> held(widget, IID_IPANELCONTROLDATA);
            if (!held) continue;
            if (IControlView* found = held->FindWidget(id, depth - 1)) return found;
        }
        return nullptr;
    }

private:
    void InvalidateHolder() const
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view) view->Invalidate();
    }

    // In index order, with one counted reference behind each pointer.
    std::vector<IControlView*> fWidgets;
};

class WidgetParent : public CPMUnknown<IWidgetParent> {
public:
    explicit WidgetParent(IPMUnknown* boss) : CPMUnknown<IWidgetParent>(boss) {}

    IPMUnknown* GetParent() const override { return fParent; }
    void SetParent(IPMUnknown* parent) override { fParent = parent; }

    IPMUnknown* QueryParentFor(PMIID iid) const override
    {
        // Starts at the parent, so the widget's own boss is never asked. The nearest ancestor with
        // the interface answers, and the reference from QueryInterface passes to the caller.
        for (IPMUnknown* up = fParent; up;) {
            if (IPMUnknown* found = up->QueryInterface(iid)) return found;
            InterfacePtr<IWidgetParent> next(up, IID_IWIDGETPARENT);
            up = next ? next->GetParent() : nullptr;
        }
        return nullptr;
    }

private:
    // Not counted: the holder already counts its widgets, and counting both ways would keep both
    // alive.
    IPMUnknown* fParent = nullptr;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PanelControlData, kPanelControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(WidgetParent, kWidgetParentImpl)
