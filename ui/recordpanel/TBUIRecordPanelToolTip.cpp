/*
 * Turns a mouse position into the text of the table row under it. GetTipText reaches the table's
 * model through the widget's controller access and derives the row from the height below the
 * header. Component rows then ask the component of each cell whether the point hits it, while the
 * other rows answer by column, split at the shared name width. Wherever nothing is hit or an
 * interface is absent, the answer is an empty string.
 */
#include "TBUIRecordPanelToolTip.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "TBComponentRow.h"
#include "TBUIID.h"
#include "TBUIRecordPanelGenericRow.h"
#include "TBUIRecordPanelLayout.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIRecordPanelToolTip, kTBUIRecordPanelToolTipImpl)

PMString TBUIRecordPanelToolTip::GetTipText(const PMPoint& where)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    if (!view || !model) return PMString();
    // The model's own row height, as the handlers divide by it.
    const int32 cellHeight = model->GetCellHeight() > 0 ? model->GetCellHeight() : TBUIRecordPanelLayout::kRowHeight;
    const double below = ToDouble(where.Y() - view->GetBBox().Top()) - model->GetHeaderHeight();
    // This test has to precede the cast, which truncates toward zero: -5 would otherwise count as
    // the first visible row. Below the header, 40 points with 16-point rows and a top row of 5
    // give 40 / 16 = 2, so row 7.
    if (below < 0) return PMString();
    TBTableRow* row = model->GetRow(static_cast<int32>(below) / cellHeight + model->GetViewTopRow());
    if (!row) return PMString();

    if (row->GetRowType() == TBTableRow::kUncountedRow) {
        // RangeSelection takes an area, so the point becomes a rectangle one unit wide and high.
        // It stays in window coordinates, unlike the `x` used for field rows.
        const PMRect at(std::trunc(ToDouble(where.X())), std::trunc(ToDouble(where.Y())),
                        std::trunc(ToDouble(where.X())) + 1, std::trunc(ToDouble(where.Y())) + 1);
        for (TBComponentCell* cell : static_cast<TBComponentRow*>(row)->GetCells()) {
            ITBTableComponent* component = cell ? cell->GetComponent() : nullptr;
            K2Vector<ITBTabularData::ICell*> cells;
            if (!component || !component->RangeSelection(model, at, &cells) || cells.empty() || !cells[0]) continue;
            PMString text(cells[0]->GetContent());
            text.SetTranslatable(kFalse);
            return text;
        }
        return PMString();
    }
    auto* shown = TBUIRecordPanelGenericRow::From(row);
    if (!shown) return PMString();
    PMString text;
    const double x = ToDouble(where.X() - view->GetBBox().Left());
    if (x < gRecordPanelNameWidth) {
        if (shown->GetFieldDefinition()) text = shown->GetFieldDefinition()->GetName();
    } else if (shown->GetField()) {
        text = shown->GetField()->GetFormattedContent();
    }
    text.SetTranslatable(kFalse);
    return text;
}
