/*
 * Draws one table row at a time: a background if the row is selected, then the field's name, then
 * its formatted value. Fonts and colours come from the session at each call, so nothing is kept
 * between rows. A row that yields no field row or no definition is left blank.
 */
#include "TBUIRecordPanelRowRenderer.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelLayout.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelRowRenderer, kTBUIRecordPanelRowRendererImpl)

void TBUIRecordPanelRowRenderer::DrawRow(TBTableRow* row, ITBTableController*, int32, int32, int32, PMRect* rowRect,
                                         IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    TBUIRecordPanelFieldRow* field = TBUIRecordPanelFieldRow::From(row);
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!field || !rowRect || !port || !context || !colours || !fonts || !field->GetFieldDefinition()) return;
    const PMRect& r = *rowRect;
    // The fill comes before the text, which it would otherwise cover.
    if (row->IsSelected()) {
        const RealAGMColor& selection = colours->GetColor(16);
        port->setrgbcolor(selection.red, selection.green, selection.blue);
        port->fillrect(r.Left(), r.Top(), r.Width(), r.Height());
    }
    // Both texts share this baseline: a row whose top is 40 has it at 52.
    const PMReal baseline = r.Top() + 12;
    PMString name = field->GetFieldDefinition()->GetName();
    name.SetTranslatable(kFalse);
    StringUtils::PMDrawString(context, PMPoint(r.Left() + 4, baseline), name, fonts->GetFont(),
                              colours->GetTextColorID());
    // A row with a definition but no field shows just its name.
    if (!field->GetField()) return;
    PMString value = field->GetField()->GetFormattedContent();
    value.SetTranslatable(kFalse);
    // The value starts 4 past the name column's edge, the same inset the name has from the row's
    // left edge.
    StringUtils::PMDrawString(context, PMPoint(r.Left() + gRecordPanelNameWidth + 4, baseline), value, fonts->GetFont(),
                              colours->GetTextColorID());
}
