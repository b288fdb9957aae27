/*
 * Keeps a data source panel's size within fixed limits and fits it to its table. Resize sends each
 * requested size through ConstrainDimensions, which clamps it, takes off the space of the scroll
 * bars and of what lies above the table, lets the table controller adjust the rest, and adds that
 * space again.
 */
#include "TBUIPanelView.h"

#include "ITBPanelUtils.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIPanelSize.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUIPanelView, kTBUIPanelViewImpl)

namespace {

constexpr double kPanelViewMinWidth = 207;
constexpr double kPanelViewMaxWidth = 2500;
constexpr double kPanelViewMinHeight = 176;
constexpr double kPanelViewMaxHeight = 2500;
// The quick search box may be this wide before it widens the panel's least width.
constexpr int32 kPanelViewSearchBoxAllowance = 40;

int32 PanelViewTruncate(PMReal value)
{
    return static_cast<int32>(ToDouble(value));
}

}  // namespace

void TBUIPanelView::Resize(const PMPoint& dimensions, bool16)
{
    PalettePanelView::Resize(ConstrainDimensions(dimensions), kFalse);
}

PMPoint TBUIPanelView::ConstrainDimensions(const PMPoint& dimensions) const
{
    PMPoint size = TBUIPanelSize::Clamp(dimensions, PMPoint(kPanelViewMinWidth, kPanelViewMinHeight),
                                        PMPoint(kPanelViewMaxWidth, kPanelViewMaxHeight));
    InterfacePtr<IPanelControlData> widgets(this, IID_IPANELCONTROLDATA);
    IControlView* horizontal = widgets ? widgets->FindWidget(WidgetID(0x8cc05)) : nullptr;
    IControlView* vertical = widgets ? widgets->FindWidget(WidgetID(0x8cc04)) : nullptr;
    IControlView* table = widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
    // Without the table or either bar there is nothing to fit, so the clamped size is used.
    if (!horizontal || !vertical || !table) return size;

    const PMRect barBelow = horizontal->GetFrame();
    const PMRect barBeside = vertical->GetFrame();
    const PMReal tableTop = table->GetFrame().Top();
    // The 1 added here is taken off again below: a width of 500 with a 16 wide bar leaves 485, and
    // 485 + 16 - 1 gives 500.
    PMPoint area(size.X() - barBeside.Width() + 1, size.Y() - barBelow.Height() - tableTop);
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    InterfacePtr<ITBTableController> model(panel ? panel->QueryTableController() : nullptr);
    if (model) area = model->ConstrainDimensions(area);
    PMPoint result(PanelViewTruncate(area.X() + barBeside.Width() - 1),
                   PanelViewTruncate(area.Y() + barBelow.Height() + tableTop));

    if (IControlView* box = widgets->FindWidget(WidgetID(0xe54b2))) {
        const int32 beyond = PanelViewTruncate(box->GetFrame().Width()) - kPanelViewSearchBoxAllowance;
        // A box 100 wide is 60 over the allowance and raises the least width from 207 to 267.
        if (beyond >= 0 && result.X() < PMReal(beyond + kPanelViewMinWidth)) result.X() = beyond + kPanelViewMinWidth;
    }
    return result;
}
