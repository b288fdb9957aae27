/*
 * Draws a translucent frame along the swept rectangle and, where there is room, a small box inside
 * its lower right corner with the column and row counts. The setters only store state; Draw and
 * QueryUpdateRegion work from the rectangle as it stands at the call. A sweep therefore has to ask
 * for the region before and after a move to cover both places.
 */
#include "TBMarqueeSelectSprite.h"

#include "ITBUIInterfaceColors.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <string>

namespace {

constexpr double kMarqueeTolerance = 1e-8;
// The frame's stroke is 5 wide and centred on the edge, so it reaches 2.5 outside; this leaves one
// unit to spare.
constexpr double kMarqueeGrow = 3.5;
constexpr double kGrowAbove = 16;
constexpr double kGrowLeft = 50;
// Half the stroke's width, which puts the read-out's box against the inner side of the frame.
constexpr double kLabelInset = 2.5;
constexpr double kLabelHeight = 10;
constexpr double kLabelRoom = 5;
constexpr double kLabelBaseline = 9;
constexpr double kFontSize = 10;

}  // namespace

PMString TBMarqueeSelectSprite::GetReadOut() const
{
    if (fColumnCount == 0 || fRowCount == 0) return PMString();
    const std::string text = std::to_string(fColumnCount) + " x " + std::to_string(fRowCount);
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Allocates a new region at each call and keeps no pointer to it. A band from (100, 100) to (200,
// 150) gives left 46.5, top 80.5, right 203.5 and bottom 153.5.
RectRegion* TBMarqueeSelectSprite::QueryUpdateRegion() const
{
    PMRect grown(fRect.Left() - kMarqueeGrow - kGrowLeft, fRect.Top() - kMarqueeGrow - kGrowAbove,
                 fRect.Right() + kMarqueeGrow, fRect.Bottom() + kMarqueeGrow);
    return new RectRegion(grown);
}

void TBMarqueeSelectSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    if (!port) return;
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    // Black stands in when either the palette or the host's colours are missing.
    RealAGMColor colour{0, 0, 0};
    if (palette && host) host->GetRealAGMColor(palette->GetTextColorID(), colour);
    port->setrgbcolor(colour.red, colour.green, colour.blue);
    port->setopacity(0.33);
    port->setlinewidth(5.0);
    port->rectpath(fRect.Left(), fRect.Top(), fRect.Right() - fRect.Left(), fRect.Bottom() - fRect.Top());
    port->stroke();

    const PMString text = GetReadOut();
    if (text.empty()) return;
    // The host's standard interface font, at the read-out's size; without it no read-out.
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (!fonts) return;
    InterfaceFontInfo font = fonts->GetFontInfo(kInterfaceFontStandard);
    // The text is measured at this size, which must match the one given to selectfont below, or
    // the box would not fit the text.
    font.fSize = kFontSize;
    const double width = ToDouble(StringUtils::PMMeasureString(context, text, font).X());
    // The box is laid out from the lower right corner. With the band's corner at (200, 100) and a
    // text 20 wide, it spans 177.5 to 197.5 across and 87.5 to 97.5 down, and the band must be
    // more than 25 wide and 15 high.
    const double right = ToDouble(fRect.Right()) - kLabelInset;
    const double bottom = ToDouble(fRect.Bottom()) - kLabelInset;
    const double left = right - width;
    const double top = bottom - kLabelHeight;
    // Only a read-out that fits inside with room to spare.
    if (!(ToDouble(fRect.Height()) > kLabelHeight + kLabelRoom + kMarqueeTolerance &&
          ToDouble(fRect.Width()) > width + kLabelRoom + kMarqueeTolerance))
        return;
    // Every early return lies before this point, so the save is always matched by the restore at
    // the end.
    port->gsave();
    port->setopacity(0.75);
    port->setrgbcolor(0.99609375, 0.96875, 0.7890625);
    port->fillrect(left, top, width, kLabelHeight);
    port->newpath();
    port->setrgbcolor(0, 0, 0);
    port->selectfont(font.fName, kFontSize);
    port->setopacity(1.0);
    port->show(left, top + kLabelBaseline, text);
    port->grestore();
}
