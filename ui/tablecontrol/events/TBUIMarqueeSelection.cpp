// The marquee of a data source panel's table: the rows, columns and component cells under a
// rubber band become the selection while the user sweeps it, with a read-out of columns by
// rows, the table scrolling under a band pulled past its edges. Each poll touches only the
// rows the band spans and those the previous poll added, never the whole table.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBMarqueeSelectSprite.h"
#include "TBTableRow.h"
#include "TBUICellRangeSelection.h"
#include "TBUITableCellEventHandler.h"
#include "TBUITableController.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/MouseTracking.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Controller = ITBUITableController;

ITBTableController* QueryMarqueeModel(const IPMUnknown* boss)
{
    InterfacePtr<ITBTableControllerAccess> access(boss, IID_ITBTABLECONTROLLERACCESS);
    return access ? access->QueryTableController() : nullptr;
}

}  // namespace

bool16 TBUITableCellEventHandler::TrackMarqueeSelection(IEvent* event, bool16 add, bool16 range, bool16 track)
{
    InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
    InterfacePtr<ITBTableController> model(QueryMarqueeModel(this));
    InterfacePtr<IControlView> control(this, IID_ICONTROLVIEW);
    if (!controller || !model || !control || !event) return kFalse;

    controller->ClearImageSprites();
    PMPoint start = EventToWindowPoint(event->GlobalWhere());
    const PMRect box = control->GetBBox();
    const PMPoint boxOrigin(box.Left(), box.Top());
    // A press on a selected cell that drags takes the selected cells along.
    if (!add && !range && IsOverSelectedCell(start - boxOrigin) && IsStartingDrag(event))
        return DragSelectedCells(event);

    const PMPoint origin = control->GetContentToWindowTransform().Transform(PMPoint(0, 0));
    // No marquee starts in the header.
    if (start.Y() < origin.Y() + model->GetHeaderHeight()) return kTrue;

    // The selection the sweep keeps: the rows stay selected in the model, the columns are
    // put back on every poll. Without add or range it starts empty.
    const K2Vector<int32> keptColumns = add || range ? model->GetSelectedColumns() : K2Vector<int32>();
    int32 keptFirst = -1;
    int32 keptLast = -1;
    if (add || range) {
        TBRefCountedList<TBTableRow> kept;
        model->GetSelectedRows(kept, &keptFirst, &keptLast, -1);
    } else {
        model->SelectRow(-1, kFalse);
    }
    model->SetSelectedColumns(keptColumns);

    auto* sprite = new TBMarqueeSelectSprite();
    const TBUISpriteRef held(sprite);
    model->SetOverlaySprite(sprite, TBMarqueeSelectSprite::kKind);

    const int32 fixedWidth = GetHeaderColumnsWidth(model);
    const bool16 inHeaderColumns = model->GetViewLeftPosition() != 0 && fixedWidth > 0 &&
                                   start.X() < origin.X() + model->GetLeftOffset() + fixedWidth;
    const bool16 autoScroll = !inHeaderColumns;

    PMPoint last(-1, -1);
    std::vector<int32> added;
    {
        const TransientSpriteShownScope shown(controller);
        const TrackingLoopScope loop;
        do {
            FlushPendingEvents();
            const PMPoint current = EventToWindowPoint(GetGlobalMouseLocation());
            const PMPoint rel = current - origin;
            bool16 scrolled = kFalse;
            if (autoScroll) {
                int32 h = 0;
                int32 v = 0;
                const int32 directions = controller->GetAutoScrollDirections(rel, &h, &v);
                if (directions != 0) {
                    scrolled = controller->ScrollBy(directions, &h, &v, Controller::kHorizontalScrollBarID,
                                                    Controller::kVerticalScrollBarID, kFalse);
                    // The start stays on the content it was pressed on.
                    start = PMPoint(start.X() - h, start.Y() - v * model->GetCellHeight());
                }
            }
            if (rel == last && !scrolled) continue;
            last = rel;
            const PMRect rect(std::min(start.X(), current.X()), std::min(start.Y(), current.Y()),
                              std::max(start.X(), current.X()), std::max(start.Y(), current.Y()));
            const int32 clip = inHeaderColumns
                                   ? ITBTableSprite::kClipFrozenColumns
                                   : (model->GetViewLeftPosition() == 0 ? ITBTableSprite::kClipAllColumns
                                                                        : ITBTableSprite::kClipScrollingColumns);
            sprite->SetClipMode(clip);
            sprite->SetMarqueeRect(rect);

            // Back to the kept selection: only the rows the last poll added go.
            for (int32 r : added) model->DeselectRow(r);
            added.clear();
            model->SetSelectedColumns(keptColumns);
            int32 rows = 0;
            PMRect inView = rect;
            inView.MoveRel(-box.Left(), -box.Top());
            const auto [sweptFirst, sweptLast] =
                TBUICellRangeSelection::SelectInRect(this, inView, &rows, inHeaderColumns, &added);
            if (range) {
                int32 first = keptFirst;
                int32 lastRow = keptLast;
                if (sweptFirst <= sweptLast) {
                    first = first < 0 ? sweptFirst : std::min(first, sweptFirst);
                    lastRow = std::max(lastRow, sweptLast);
                }
                for (int32 r = first; first >= 0 && r <= lastRow; ++r)
                    if (model->SelectRow(r, kTrue)) added.push_back(r);
                rows = first >= 0 ? lastRow - first + 1 : 0;
                const K2Vector<int32> columns = model->GetSelectedColumns();
                if (!columns.empty())
                    for (int32 c = columns.front(); c <= columns.back(); ++c) model->SelectColumn(c, kTrue);
            }
            if (!add && !range)
                sprite->SetCounts(model->CountSelectedColumns(), rows);
            else
                sprite->SetCounts(0, 0);
            controller->ForceRedraw(nullptr, kTrue);
        } while (track && IsMouseButtonDown());
    }
    model->RemoveSprites(TBMarqueeSelectSprite::kKind);
    controller->ForceRedraw(nullptr, kTrue);
    model->FinaliseSelection();
    return kTrue;
}
