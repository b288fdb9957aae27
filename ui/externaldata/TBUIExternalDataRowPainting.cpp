/*
 * Gathers what a table row is drawn with and offers the painting steps the renderers combine. The
 * constructor fetches the palette and fonts from the session and copies the row's rectangle into
 * plain doubles. The drawing methods use the port, palette and fonts without testing them, so a
 * renderer asks IsReady before it draws.
 */
#include "TBUIExternalDataRowPainting.h"

#include "TBUIDrawing.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "session/ISession.h"

#include <cmath>

TBUIExternalDataRowPainting::TBUIExternalDataRowPainting(const PMRect* rowRect, IGraphicsPort* port,
                                                         IGraphicsContext* context)
    : fPalette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS),
      fFonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS),
      fPort(port),
      fContext(context)
{
    // The context is not part of being ready: a row without one still gets its ground, and
    // DrawIcon tests for it by itself.
    if (!rowRect || !port || !fPalette || !fFonts) return;
    fX = ToDouble(rowRect->Left());
    fY = ToDouble(rowRect->Top());
    fW = ToDouble(rowRect->Width());
    fH = ToDouble(rowRect->Height());
    fReady = true;
}

int32 TBUIExternalDataRowPainting::Trunc(double value)
{
    return static_cast<int32>(std::trunc(value));
}

void TBUIExternalDataRowPainting::FillGround(int32 ground, bool selected) const
{
    TBUIDrawing::SetColour(fPort, fPalette->GetColor(ground));
    // For a row at 40 that is 20 high the ground covers 40.5 to 60, while the selection covers 40
    // to 60. The selection has to come second, or the ground would paint over it.
    fPort->fillrect(fX, fY + 0.5, fW, fH - 0.5);
    if (!selected) return;
    TBUIDrawing::SetColour(fPort, fPalette->GetColor(13));
    fPort->fillrect(fX, fY, fW, fH);
}

void TBUIExternalDataRowPainting::DrawIcon(const PNGIcon& icon, double left, double top) const
{
    if (!fContext) return;
    icon.Draw(fContext->GetViewPort(), ToSys(PMRect(left, top, left + 16, top + 16)));
}

void TBUIExternalDataRowPainting::DrawIcon(PluginID plugin, int32 id, double left, double top) const
{
    PNGIcon icon;
    icon.LoadIcon(plugin, RsrcID(id));
    DrawIcon(icon, left, top);
}

// The text is taken by value, so the shortening changes this copy and not the caller's string.
void TBUIExternalDataRowPainting::DrawText(PMString text, int32 colour, double width, double x, double baseline) const
{
    const InterfaceFontInfo& font = fFonts->GetFont();
    StringUtils::PMEllipsizeString(fContext, width, text, font, nullptr, kTrue);
    StringUtils::PMDrawString(fContext, PMPoint(x, baseline), text, font, colour, kFalse, kFalse);
}
