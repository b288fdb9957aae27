/*
 * Paints one field row as a single cell: a ground, the field's name cut to fit, and a line along
 * the bottom edge. DrawRow asks the view the row refers to whether it is grouped by that name, and
 * the answer outranks selection for ground, font and text colour. Colours are sought on the
 * renderer's own boss and then on the session, while fonts come from the session alone.
 */
#include "TBUIColumnHeaderRowRenderer.h"

#include "ITBDSVGroupOptions.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBID.h"
#include "TBUIColumnHeaderRow.h"
#include "TBUIDrawing.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIColumnHeaderRowRenderer, kTBUIColumnHeaderRowRendererImpl)

namespace {

// The name's colour on its ground: the highlight's text colour on the selection's ground
// only; on the plain ground the list's own text colour, as the levels list draws its names.
int32 FieldNameTextColour(bool grouped, bool highlighted, ITBUIInterfaceColors* palette)
{
    constexpr int32 kGroupedTextColour = 15;
    constexpr int32 kPlainTextColour = 55;
    if (grouped) return kGroupedTextColour;
    return highlighted ? palette->GetHighlightedTextColorID() : kPlainTextColour;
}

}  // namespace

void TBUIColumnHeaderRowRenderer::DrawRow(TBTableRow* row, ITBTableController*, int32, int32, int32, PMRect* rowRect,
                                          IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    auto* header = static_cast<TBUIColumnHeaderRow*>(row);
    InterfacePtr<ITBUIInterfaceColors> palette(this, IID_ITBUIINTERFACECOLORS);
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!header || !rowRect || !port || !palette || !fonts) return;
    InterfacePtr<ITBDSVGroupOptions> groups(header->GetDSVRef(), IID_ITBDSVGROUPOPTIONS);
    // A view without group options does not stop the drawing: its fields count as not grouped.
    const bool grouped = groups && groups->IsGroupedBy(header->GetName());
    const bool selected = header->IsSelected() != 0;
    const InterfaceFontInfo& font = selected && !grouped ? fonts->GetHeaderFont() : fonts->GetFont();
    // A selected row takes ground 13 only if it has a name, and a grouped row stays on 4 even when
    // selected.
    const int32 ground = grouped ? 4 : selected && !header->GetName().IsEmpty() ? 13 : 0;

    const PMRect& r = *rowRect;
    const int32 w = TBUIDrawing::Whole(r.Width());
    const int32 h = TBUIDrawing::Whole(r.Height());
    TBUIDrawing::SetColour(port, palette->GetColor(ground));
    port->fillrect(r.Left() + 1, r.Top() + 1, w - 1, h);
    if (!header->GetName().IsEmpty()) {
        // Shortened in a copy, as the row must keep its full name. Margins of 4 on both sides
        // leave 92 of a 100 wide row for the text.
        PMString name = header->GetName();
        StringUtils::PMEllipsizeString(context, w - 8, name, font);
        StringUtils::PMDrawString(context,
                                  PMPoint(TBUIDrawing::Whole(r.Left() + 4), TBUIDrawing::Whole(r.Top() + h - 6)), name,
                                  font, FieldNameTextColour(grouped, ground == 13, palette.get()));
    }
    // Drawn last because the ground starts 1 below the top with the full height h and so reaches
    // past the bottom edge.
    TBUIDrawing::SetColour(port, palette->GetColor(2));
    TBUIDrawing::Line(port, r.Left(), r.Top() + r.Height(), r.Left() + r.Width(), r.Top() + r.Height());
}
