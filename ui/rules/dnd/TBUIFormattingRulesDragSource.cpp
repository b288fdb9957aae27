#include "TBUIFormattingRulesDragSource.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBUIID.h"
#include "drawing/DragDropTypes.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IFlavorHolder.h"
#include "drawing/IPMDataObject.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesDragSource, kTBUIFormattingRulesDragSourceImpl)

namespace {

constexpr PMFlavor kRulesDragRuleFlavor = MakeFlavor("TBRf");
constexpr PMFlavor kRulesDragRuleSetFlavor = MakeFlavor("TBRs");

PMRect RulesDragToGlobal(const IControlView* view, const PMRect& rect)
{
    return PMRect(view->WindowToGlobal(rect.LeftTop()), view->WindowToGlobal(rect.RightBottom()));
}

}  // namespace

void TBUIFormattingRulesDragSource::DoMakeDragOutline(const PMPoint&, RectRegion& outline) const
{
    outline.Clear();
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (!holder || !model || !controller || !view) return;
    K2Vector<uint32> selected;
    model->GetIndexOfSelectedRows(selected);
    for (uint32 index : selected) {
        PMRect rect;
        // Rows scrolled out of view have no rectangle and no frame.
        if (!controller->GetRowRect(static_cast<int32>(index), &rect)) continue;
        const PMRect global = RulesDragToGlobal(view, rect);
        RectRegion frame(global);
        frame.Subtract(PMRect(global.Left() + 1, global.Top() + 1, global.Right() - 1, global.Bottom() - 1));
        outline.Union(frame);
    }
}

bool16 TBUIFormattingRulesDragSource::DoAddDragContent(IDragDropController* controller)
{
    InterfacePtr<IFlavorHolder> holder(this, IID_IFLAVORHOLDER);
    if (!holder || !controller) return kFalse;
    const PMFlavor flavor = holder->GetDragFlavor();
    if (flavor != kRulesDragRuleFlavor && flavor != kRulesDragRuleSetFlavor) return kTrue;
    IDataExchangeHandler* handler = controller->QueryHandler(flavor);
    if (!handler) return kFalse;
    controller->SetSourceHandler(handler);
    IPMDataObject* item = controller->AddDragItem();
    if (!item) return kFalse;
    item->PromiseFlavor(flavor, 0);
    return kTrue;
}
