/*
 * Supplies the outline and the content of a drag out of the rules or the rule set table. The
 * flavour is read from the widget's holder, so it must be set before the content is asked for.
 */
#include "TBUIFormattingRulesDragSource.h"

#include "TBUIID.h"
#include "TBUITableDrags.h"
#include "drawing/DragDropTypes.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesDragSource, kTBUIFormattingRulesDragSourceImpl)

namespace {

// Both codes must equal those the drop target compares with, or it will not recognise the drag.
constexpr PMFlavor kRulesDragRuleFlavor = MakeFlavor("TBRf");
constexpr PMFlavor kRulesDragRuleSetFlavor = MakeFlavor("TBRs");

}  // namespace

void TBUIFormattingRulesDragSource::DoMakeDragOutline(const PMPoint&, RectRegion& outline) const
{
    TBUITableDrags::SelectedRowsOutline(this, outline);
}

bool16 TBUIFormattingRulesDragSource::DoAddDragContent(IDragDropController* controller)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder || !controller) return kFalse;
    const PMFlavor flavor = holder->GetDragFlavor();
    // Another flavour adds no item but still counts as success; only a missing object returns
    // kFalse.
    if (flavor != kRulesDragRuleFlavor && flavor != kRulesDragRuleSetFlavor) return kTrue;
    IDataExchangeHandler* handler = controller->QueryHandler(flavor);
    if (!handler) return kFalse;
    controller->SetSourceHandler(handler);
    IPMDataObject* item = controller->AddDragItem();
    if (!item) return kFalse;
    item->PromiseFlavor(flavor, 0);
    return kTrue;
}
