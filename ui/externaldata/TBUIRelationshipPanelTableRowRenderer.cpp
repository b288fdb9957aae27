#include "TBUIRelationshipPanelTableRowRenderer.h"

#include "ITBTableController.h"
#include "TBUIDrawing.h"
#include "TBUIExternalDataRowPainting.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIRelationshipPanelTableRowRenderer, kTBUIRelationshipPanelTableRowRendererImpl)

namespace {

constexpr PluginID kRelationshipTablePluginID{0x8cc00};
constexpr int32 kRelationshipTableIndent = 25;
constexpr int32 kRelationshipTableChildrenIcon = 20136;
constexpr int32 kRelationshipTableWarningIcon = 20142;
constexpr int32 kRelationshipTableIconStep = 20;

// The depths whose tree lines run on through the row: those of the rows that follow it, up to
// the first that goes deeper than the one before it (each depth once, in the order met).
std::vector<int32> RelationshipTableContinuedDepths(ITBTableController* model, const TBUIRelationshipTableRow* row)
{
    std::vector<int32> depths;
    if (!model) return depths;
    int32 index = 0;
    while (model->GetRow(index) && model->GetRow(index) != row) ++index;
    if (!model->GetRow(index)) return depths;
    int32 previous = row->GetDepth();
    for (int32 next = index + 1;; ++next) {
        auto* following = dynamic_cast<TBUIRelationshipTableRow*>(model->GetRow(next));
        if (!following || following->GetDepth() <= 0) break;
        if (following->GetDepth() > previous) break;
        bool noted = false;
        for (const int32 depth : depths) noted = noted || depth == following->GetDepth();
        if (!noted) depths.push_back(following->GetDepth());
        previous = following->GetDepth();
    }
    return depths;
}

}  // namespace

void TBUIRelationshipPanelTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController* model, int32, int32,
                                                    int32, PMRect* rowRect, IGraphicsPort* port,
                                                    IGraphicsContext* context, const RectRegion*)
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    auto* row = dynamic_cast<TBUIRelationshipTableRow*>(tableRow);
    const TBUIExternalDataRowPainting paint(rowRect, port, context);
    if (!view || !row || !paint.IsReady()) return;
    const double y = paint.Y();
    const double h = paint.H();
    const int32 left = TBUIExternalDataRowPainting::Trunc(paint.X() + 10);
    const int32 indent = kRelationshipTableIndent * row->GetDepth();
    const int32 textLeft = left + indent;
    const int32 iconTop = TBUIExternalDataRowPainting::Trunc(y + 2);
    auto treeColumn = [left](int32 depth) {
        return left - kRelationshipTableIndent + kRelationshipTableIndent * depth + 8.5;
    };

    port->gsave();
    const bool selected = row->IsSelected() != kFalse;
    paint.FillGround(0, selected);

    if (row->GetDepth() > 0) {
        const int32 middle = TBUIExternalDataRowPainting::Trunc(y + h / 2);
        TBUIDrawing::SetColour(port, paint.Palette()->GetColor(3));
        port->setlinewidth(1);
        port->newpath();
        port->moveto(textLeft - 2, middle);
        port->lineto(textLeft - 16.5, middle);
        port->lineto(textLeft - 16.5, y - 4);
        for (const int32 depth : RelationshipTableContinuedDepths(model, row)) {
            port->moveto(treeColumn(depth), TBUIExternalDataRowPainting::Trunc(y - h / 2));
            port->lineto(treeColumn(depth), TBUIExternalDataRowPainting::Trunc(y + h));
        }
        port->stroke();
    }

    int32 offset = 0;
    if (row->HasChildren()) {
        paint.DrawIcon(kRelationshipTablePluginID, kRelationshipTableChildrenIcon, textLeft, iconTop);
        offset = kRelationshipTableIconStep;
    }
    if (row->GetValidationError() != 0) {
        paint.DrawIcon(kRelationshipTablePluginID, kRelationshipTableWarningIcon, textLeft + offset, iconTop);
        offset += kRelationshipTableIconStep;
    }
    paint.DrawText(TBUIUntranslated(row->GetDataSourceName()),
                   selected ? paint.Palette()->GetHighlightedTextColorID() : paint.Palette()->GetTextColorID(),
                   TBUIExternalDataRowPainting::Trunc(paint.W()) - indent - offset - 8, textLeft + offset,
                   TBUIExternalDataRowPainting::Trunc(y + h - 6));
    port->grestore();
}
