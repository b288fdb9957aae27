/*
 * Raises a proposed size to the panel's minimum in ConstrainDimensions and applies a given size in
 * Resize, which checks no limits itself.
 */
#include "TBUIFormattingRulesPanelControlView.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesPanelControlView, kTBUIFormattingRulesPanelControlViewImpl)

namespace {

constexpr double kRulesPanelMinWidth = 300;
constexpr double kRulesPanelMinHeight = 250;

}  // namespace

void TBUIFormattingRulesPanelControlView::DoPostCreate()
{
    DVPanelView::DoPostCreate();
}

void TBUIFormattingRulesPanelControlView::Resize(const PMPoint& dimensions, bool16)
{
    DVHostedWidgetView::Resize(dimensions, kFalse);
}

PMPoint TBUIFormattingRulesPanelControlView::ConstrainDimensions(const PMPoint& dimensions) const
{
    // Within the host's tolerance a size counts as the limit itself.
    PMPoint size = dimensions;
    // Each side is raised on its own, so 200 x 400 becomes 300 x 400 and 500 x 100 becomes 500 x
    // 250.
    if (size.X() < PMReal(kRulesPanelMinWidth)) size.X() = kRulesPanelMinWidth;
    if (size.Y() < PMReal(kRulesPanelMinHeight)) size.Y() = kRulesPanelMinHeight;
    return size;
}
