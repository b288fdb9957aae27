// A panel that collapses its lower part: the held widgets whose frame starts at or below
// the split position. Its height while expanded is kept, so that expanding gives it back.

#include "WidgetNotice.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/ICollapsibleAreaController.h"
#include "ui/ICollapsibleAreaData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"

#include <algorithm>

namespace {

// Holds the state; the sizes and visibility that follow from it are set by the controller on the
// same widget.
class CollapsibleAreaData : public CPMUnknown<ICollapsibleAreaData> {
public:
    explicit CollapsibleAreaData(IPMUnknown* boss) : CPMUnknown<ICollapsibleAreaData>(boss) {}

    bool16 IsCollapsed() const override { return fCollapsed; }
    // The new state is stored first because the controller's Update reads it back, and observers
    // are told last, when the area already has its new height. The holder is not resized on this
    // path.
    void SetCollapsed(bool16 collapsed, bool16 notify) override
    {
        // Brought to kTrue or kFalse so that any other nonzero value compares equal to a stored
        // kTrue.
        const bool16 state = collapsed ? kTrue : kFalse;
        if (state == fCollapsed) return;
        fCollapsed = state;
        InterfacePtr<ICollapsibleAreaController> layout(this, IID_ICOLLAPSIBLEAREACONTROLLER);
        if (layout) layout->Update(kTrue, kFalse);
        if (notify) TellWidgetObservers(this, kCollapseChangedMessage, IID_ICOLLAPSIBLEAREADATA, this);
    }
    int32 GetSplitPosition() const override { return fSplit; }
    int32 GetMinimumCollapsibleHeight() const override { return fMinimumHeight; }
    void SetMinimumCollapsibleHeight(int32 height) override { fMinimumHeight = std::max(0, height); }

    // For the controller of the same widget.
    void SetSplit(int32 split) { fSplit = std::max(0, split); }

private:
    bool16 fCollapsed = kFalse;
    int32 fSplit = 0;
    int32 fMinimumHeight = 0;
};

class CollapsibleAreaController : public CPMUnknown<ICollapsibleAreaController> {
public:
    explicit CollapsibleAreaController(IPMUnknown* boss) : CPMUnknown<ICollapsibleAreaController>(boss) {}

    void Update(bool16 invalidate, bool16 resizeParent) override
    {
        InterfacePtr<ICollapsibleAreaData> data(this, IID_ICOLLAPSIBLEAREADATA);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        if (!data || !view || !panel) return;
        const int32 split = data->GetSplitPosition();
        const bool collapsed = data->IsCollapsed() != 0;
        for (int32 i = 0; i < panel->Length(); ++i) {
            IControlView* widget = panel->GetWidget(i);
            // Judged by the top edge alone: a widget that begins above the split and reaches below
            // it stays visible.
            if (widget->GetFrame().Top() >= split) widget->Show(collapsed ? kFalse : kTrue);
        }
        PMRect frame = view->GetFrame();
        const PMReal oldHeight = frame.Height();
        if (collapsed) {
            // Kept only on the first pass while collapsed; a later pass would take the collapsed
            // height for the expanded one. With height 200 and split 60, 200 is kept and the frame
            // becomes 60.
            if (fExpandedHeight < 0) fExpandedHeight = ToDouble(oldHeight);
            frame.SetHeight(split);
        } else if (fExpandedHeight >= 0) {
            // The part below the split gets at least its minimum: with split 60, a kept 200 stays
            // 200 for a minimum of 30 and becomes 210 for one of 150.
            frame.SetHeight(
                std::max(fExpandedHeight, static_cast<double>(split + data->GetMinimumCollapsibleHeight())));
            fExpandedHeight = -1;
        }
        view->SetFrame(frame, invalidate);
        if (!resizeParent) return;
        InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> holder(parent ? parent->GetParent() : nullptr, IID_ICONTROLVIEW);
        if (!holder) return;
        PMRect holderFrame = holder->GetFrame();
        // The holder's bottom edge moves by the same difference, -140 when 200 shrinks to 60.
        holderFrame.Bottom() += frame.Height() - oldHeight;
        holder->SetFrame(holderFrame, invalidate);
    }

    void SetSplitPosition(int32 position) override
    {
        InterfacePtr<ICollapsibleAreaData> data(this, IID_ICOLLAPSIBLEAREADATA);
        // SetSplit is not in the interface, so the concrete class is needed; with another
        // implementation of the data the call changes nothing.
        auto* own = dynamic_cast<CollapsibleAreaData*>(data.get());
        if (!own) return;
        own->SetSplit(position);
        Update(kTrue, kFalse);
    }

private:
    // Negative means that no height is kept, as while the area is expanded.
    double fExpandedHeight = -1;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CollapsibleAreaData, kCollapsibleAreaDataImpl)
REGISTER_HOST_IMPLEMENTATION(CollapsibleAreaController, kCollapsibleAreaControllerImpl)
