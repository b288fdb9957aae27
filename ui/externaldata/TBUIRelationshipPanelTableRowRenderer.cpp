#include "TBUIRelationshipPanelTableRowRenderer.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIDrawing.h"
#include "TBUIID.h"
#include "TBUIRelationshipTableRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/IControlView.h"

#include <cmath>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIRelationshipPanelTableRowRenderer, kTBUIRelationshipPanelTableRowRendererImpl)

namespace {

constexpr PluginID kRelationshipTablePluginID{0x8cc00};
constexpr int32 kRelationshipTableIndent = 25;
constexpr int32 kRelationshipTableChildrenIcon = 20136;
constexpr int32 kRelationshipTableWarningIcon = 20142;
constexpr int32 kRelationshipTableIconStep = 20;

int32 RelationshipTableTrunc(double value)
{
    return static_cast<int32>(std::trunc(value));
}

void RelationshipTableDrawIcon(IGraphicsContext* context, int32 id, double left, double top)
{
    if (!context) return;
    PNGIcon icon;
    icon.LoadIcon(kRelationshipTablePluginID, RsrcID(id));
    icon.Draw(context->GetViewPort(), ToSys(PMRect(left, top, left + 16, top + 16)));
}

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
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!view || !row || !rowRect || !port || !palette || !fonts) return;
    const double x = ToDouble(rowRect->Left());
    const double y = ToDouble(rowRect->Top());
    const double w = ToDouble(rowRect->Width());
    const double h = ToDouble(rowRect->Height());
    const int32 left = RelationshipTableTrunc(x + 10);
    const int32 indent = kRelationshipTableIndent * row->GetDepth();
    const int32 textLeft = left + indent;
    const int32 baseline = RelationshipTableTrunc(y + h - 6);
    const int32 middle = RelationshipTableTrunc(y + h / 2);
    const int32 iconTop = RelationshipTableTrunc(y + 2);
    auto treeColumn = [left](int32 depth) { return left - kRelationshipTableIndent + kRelationshipTableIndent * depth + 8.5; };

    port->gsave();
    const InterfaceFontInfo& font = fonts->GetFont();
    TBUIDrawing::SetColour(port, palette->GetColor(0));
    port->fillrect(x, y + 0.5, w, h - 0.5);
    const bool selected = row->IsSelected() != kFalse;
    if (selected) {
        TBUIDrawing::SetColour(port, palette->GetColor(13));
        port->fillrect(x, y, w, h);
    }

    if (row->GetDepth() > 0) {
        TBUIDrawing::SetColour(port, palette->GetColor(3));
        port->setlinewidth(1);
        port->newpath();
        port->moveto(textLeft - 2, middle);
        port->lineto(textLeft - 16.5, middle);
        port->lineto(textLeft - 16.5, y - 4);
        for (const int32 depth : RelationshipTableContinuedDepths(model, row)) {
            port->moveto(treeColumn(depth), RelationshipTableTrunc(y - h / 2));
            port->lineto(treeColumn(depth), RelationshipTableTrunc(y + h));
        }
        port->stroke();
    }

    int32 offset = 0;
    if (row->HasChildren()) {
        RelationshipTableDrawIcon(context, kRelationshipTableChildrenIcon, textLeft, iconTop);
        offset = kRelationshipTableIconStep;
    }
    if (row->GetValidationError() != 0) {
        RelationshipTableDrawIcon(context, kRelationshipTableWarningIcon, textLeft + offset, iconTop);
        offset += kRelationshipTableIconStep;
    }

    PMString name = TBUIUntranslated(row->GetDataSourceName());
    StringUtils::PMEllipsizeString(context, RelationshipTableTrunc(w) - indent - offset - 8, name, font, nullptr, kTrue);
    StringUtils::PMDrawString(context, PMPoint(textLeft + offset, baseline), name, font,
                              selected ? palette->GetHighlightedTextColorID() : palette->GetTextColorID(), kFalse,
                              kFalse);
    port->grestore();
}
