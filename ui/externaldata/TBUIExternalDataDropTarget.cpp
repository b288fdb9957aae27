#include "TBUIExternalDataDropTarget.h"

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBMoveProductSprite.h"
#include "TBRefCountedList.h"
#include "TBUIDropTargetSprite.h"
#include "TBUIExternalDataDragSource.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "TBUISpriteKinds.h"
#include "drawing/IDragDropSource.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIExternalDataDropTarget, kTBUIExternalDataDropTargetImpl)

namespace {

InterfacePtr<ITBTableController> QueryJoinDropModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return InterfacePtr<ITBTableController>(access ? access->QueryTableController() : nullptr);
}

constexpr int32 kJoinDropMarkers =
    TBUISpriteKind::kMoveProduct | TBUISpriteKind::kDropTarget | TBUISpriteKind::kMoveProductBottom;

}  // namespace

TBUIExternalDataDropTarget::TBUIExternalDataDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}

TBUIExternalDataDropTarget::~TBUIExternalDataDropTarget()
{
    if (fSourceTableController) fSourceTableController->Release();
}

DragDropTargetResponse TBUIExternalDataDropTarget::CouldAcceptTypes(DataObjectIterator*,
                                                                   const IDragDropSource* source,
                                                                   IDragDropController*) const
{
    auto* model = source ? static_cast<ITBTableController*>(source->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
    if (fSourceTableController) fSourceTableController->Release();
    fSourceTableController = model;
    InterfacePtr<IFlavorHolder> holder(source, IID_IFLAVORHOLDER);
    if (!holder || holder->GetDragFlavor() != kTBUIDataSourceDragFlavor) return kWontAcceptTargetResponse;
    return DragDropTargetResponse{DragDropTargetResponse::kCopy, kNoFlavor};
}

void TBUIExternalDataDropTarget::DoDragEnter(const PMPoint&)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(QueryJoinDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller) return;
    model->SetOverlaySprite(new TBUIDropTargetSprite2(controller), TBUISpriteKind::kWholeTableDropTarget);
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUIExternalDataDropTarget::DoDragWithin(const PMPoint& where)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableController> model(QueryJoinDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!view || !model || !controller || model->GetCellHeight() <= 0) return;
    model->RemoveSprites(TBUISpriteKind::kMoveProduct | TBUISpriteKind::kDropTarget);
    controller->ClearImageSprites();
    const PMPoint point = view->GlobalToView(where);
    int32 dx = 0;
    int32 dy = 0;
    bool16 scrolled = kFalse;
    if (const int32 directions = controller->GetAutoScrollDirections(point, &dx, &dy))
        scrolled = controller->ScrollBy(directions & ~(ITBUITableController::kLeft | ITBUITableController::kRight),
                                        &dx, &dy, WidgetID(0), kTBUICombinedRelationshipsScrollBarWidgetID, kFalse);
    const double y = ToDouble(point.Y());
    auto rowAt = [&] {
        return (static_cast<int32>(std::trunc(y)) - model->GetHeaderHeight()) / model->GetCellHeight() +
               model->GetViewTopRow();
    };
    int32 index = rowAt();
    bool atEnd = false;
    const PMRect frame = view->GetFrame();
    const double height = ToDouble(frame.Bottom()) - ToDouble(frame.Top());
    const double rows = model->GetHeaderHeight() + static_cast<double>(model->GetNumberOfRows()) * model->GetCellHeight();
    constexpr double kTolerance = 1e-8;
    if (rows >= height && y >= height - 5 - kTolerance && y <= height + kTolerance) {
        atEnd = true;
        int32 none = 0;
        int32 one = 1;
        scrolled = controller->ScrollBy(ITBUITableController::kDown, &none, &one, WidgetID(0),
                                        kTBUICombinedRelationshipsScrollBarWidgetID, kFalse) ||
                   scrolled;
        index = rowAt();
    }
    if (index == fDropRowIndex) {
        if (scrolled) controller->ForceRedraw(nullptr, kTrue);
        return;
    }
    ITBTableSprite* sprite = atEnd ? static_cast<ITBTableSprite*>(new TBMoveProductBottomSprite(controller, index))
                                   : new TBUIDropTargetSprite(controller, index);
    // Painted once: the marker stays on screen until the table is next drawn.
    model->SetOverlaySprite(sprite, kJoinDropMarkers);
    controller->ForceRedraw(nullptr, kTrue);
    model->RemoveSprites(kJoinDropMarkers);
    const int32 count = model->GetNumberOfRows();
    fDropRowIndex = atEnd ? count : (index > count ? count : index);
}

void TBUIExternalDataDropTarget::DoDragLeave()
{
    InterfacePtr<ITBTableController> model(QueryJoinDropModel(this));
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!model || !controller) return;
    controller->ClearImageSprites();
    model->RemoveSprites(TBUISpriteKind::kWholeTableDropTarget);
    controller->ForceRedraw(nullptr, kTrue);
    fDropRowIndex = -1;
}

ErrorCode TBUIExternalDataDropTarget::ProcessDragDropCommand(IDragDropController*, const PMPoint&,
                                                             const DragDropTargetResponse&)
{
    InterfacePtr<ITBTableController> model(QueryJoinDropModel(this));
    if (!model || !fSourceTableController) return kFailure;
    TBRefCountedList<TBTableRow> selected;
    fSourceTableController->GetSelectedRows(selected, nullptr, nullptr, -1);
    if (selected.Length() != 1) return kFailure;
    auto* member = dynamic_cast<TBUIExternalDataPanelTableRow*>(selected.GetAt(0));
    if (!member || member->IsHeaderRow()) return kFailure;

    auto* row = new TBUIRelationshipTableRow();
    int32 linkParent = -1;
    int32 depth = 0;
    auto* parent = fDropRowIndex >= 0 ? dynamic_cast<TBUIRelationshipTableRow*>(model->GetRow(fDropRowIndex)) : nullptr;
    if (parent) {
        linkParent = parent->GetLinkID();
        parent->AddChildID(row->GetID());
        row->SetParentID(parent->GetID());
        depth = parent->GetDepth() + 1;
    }
    row->SetDataSourceName(member->GetName());
    row->SetFieldPrefix(member->GetFieldPrefix());
    row->SetDepth(depth);
    row->SetLinkParentID(linkParent);
    if (fDropRowIndex >= 0 && fDropRowIndex + 1 < model->GetNumberOfRows())
        model->Insert(fDropRowIndex + 1, row);
    else
        model->Append(row);

    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    if (!controller) return kFailure;
    controller->ForceRedraw(nullptr, kTrue);
    for (int32 i = 0; TBTableRow* each = model->GetRow(i); ++i) each->SetSelected(kFalse);
    row->SetSelected(kTrue);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(kTBUIExternalDataTableDoubleClickMessage, IID_ITBUITABLECLICK, this);
    return kSuccess;
}
