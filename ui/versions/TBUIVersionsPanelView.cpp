/*
 * Holds the panel's size within its limits and announces each resize. Resize sends the message,
 * marks the scroll bar for redrawing and only then lets the base class apply the size, so
 * observers run while the old size is still in place.
 */
#include "TBUIVersionsPanelView.h"

#include "TBUIID.h"
#include "TBUIPanelSize.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IPanelControlData.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBUIVersionsPanelView, kTBUIVersionsPanelViewImpl)

namespace {

constexpr double kVersionsPanelMinWidth = 177;
constexpr double kVersionsPanelMinHeight = 160;
constexpr double kVersionsPanelMaxSize = 2500;
constexpr WidgetID kVersionsPanelHorizontalBarWidgetID{0x8cc05};

}  // namespace

void TBUIVersionsPanelView::DoPostCreate()
{
    PalettePanelView::DoPostCreate();
}

void TBUIVersionsPanelView::Resize(const PMPoint& dimensions, bool16)
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(MessageID(), IID_ITBUIVERSIONSPANELRESIZE, this);
    InterfacePtr<IPanelControlData> widgets(this, IID_IPANELCONTROLDATA);
    if (IControlView* bar = widgets ? widgets->FindWidget(kVersionsPanelHorizontalBarWidgetID) : nullptr)
        bar->Invalidate();
    // Clamped here as well, so a size set by code obeys the same limits: 100 x 3000 becomes 177 x
    // 2500. The caller's invalidate flag is ignored and kFalse passed on.
    PalettePanelView::Resize(ConstrainDimensions(dimensions), kFalse);
}

PMPoint TBUIVersionsPanelView::ConstrainDimensions(const PMPoint& dimensions) const
{
    return TBUIPanelSize::Clamp(dimensions, PMPoint(kVersionsPanelMinWidth, kVersionsPanelMinHeight),
                                PMPoint(kVersionsPanelMaxSize, kVersionsPanelMaxSize));
}
