/*
 * Holds the palette to a fixed height and a limited range of widths.
 */
#include "TBUIComputedFieldPanelView.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIComputedFieldPanelView, kTBUIComputedFieldPanelViewImpl)

namespace {

constexpr double kComputedFieldMinimumWidth = 207;
constexpr double kComputedFieldMaximumWidth = 700;
constexpr double kComputedFieldHeight = 165;

}  // namespace

// The requested height is ignored: 150 by 300 becomes 207 by 165, and 800 by 100 becomes 700 by
// 165.
PMPoint TBUIComputedFieldPanelView::ConstrainDimensions(const PMPoint& dimensions) const
{
    PMReal width = dimensions.X();
    if (width < PMReal(kComputedFieldMinimumWidth)) width = kComputedFieldMinimumWidth;
    if (width > PMReal(kComputedFieldMaximumWidth)) width = kComputedFieldMaximumWidth;
    return PMPoint(width, PMReal(kComputedFieldHeight));
}

void TBUIComputedFieldPanelView::Resize(const PMPoint& dimensions, bool16)
{
    // The base class gets kFalse whatever the caller passed for invalidation.
    PalettePanelView::Resize(dimensions, kFalse);
}
