/*
 * Draws the rows of the relink table: the present link in column 0 and the new link, or the
 * script's error, in column 1. DrawRow walks the columns and picks the cell, DrawLinkCell paints
 * the ground and border and then a chip for each visible part, and DrawChip draws a part's mark
 * and text. The chips share a start position and a remaining width, which each one moves on for
 * the next. Which parts are visible comes from the shared TBUIFactoryDialogState, not from the
 * row.
 */
#include "TBUICustomRelinkRowRender.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBCustomRelinkTagData.h"
#include "TBUIDrawing.h"
#include "TBUIFactoryDialogState.h"
#include "TBUIID.h"
#include "TBUILinkInfoRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUICustomRelinkRowRender, kTBUICustomRelinkRowRenderImpl)

namespace {

using RelinkState = TBUIFactoryDialogState;

constexpr int32 kRelinkRowHeight = 20;
// Holds a mark drawn 10 in from the chip's start and reaching 5 to each side, so it covers 5 to 15
// of the 16.
constexpr int32 kRelinkMarkWidth = 16;
constexpr int32 kRelinkTextGap = 4;
constexpr int32 kRelinkRightMargin = 8;

ITBUIInterfaceColors* RelinkPalette()
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return palette.get();  // the session keeps it
}

void RelinkColour(IGraphicsPort* port, int32 entry)
{
    // Without a palette the port keeps the colour it had.
    if (ITBUIInterfaceColors* palette = RelinkPalette()) TBUIDrawing::SetColour(port, palette->GetColor(entry));
}

int32 RelinkTextColour()
{
    // Without a palette the text gets 12, as in a light interface.
    ITBUIInterfaceColors* palette = RelinkPalette();
    return palette && palette->IsDarkInterface() ? 0 : 12;
}

// The path of a part's mark centred at (cx, cy).
void RelinkMarkPath(IGraphicsPort* port, int32 part, double cx, double cy)
{
    port->newpath();
    switch (part) {
        case RelinkState::kDataSource:
            TBUIDrawing::Disc(port, cx, cy, 5);
            break;
        case RelinkState::kKey:
            port->rectpath(cx - 5, cy - 5, 10, 10);
            // Leaves before closepath, as a rectangle path is already closed; the other shapes
            // rely on the call at the end.
            return;
        case RelinkState::kFieldName:
            port->moveto(cx, cy - 5);
            port->lineto(cx + 5, cy + 5);
            port->lineto(cx - 5, cy + 5);
            break;
        // With y growing downwards this triangle points right, the field name's points up and the
        // default one, used for the field ID, points down.
        case RelinkState::kRecordID:
            port->moveto(cx, cy - 5);
            port->lineto(cx + 5, cy);
            port->lineto(cx, cy + 5);
            break;
        default:
            port->moveto(cx - 5, cy);
            port->lineto(cx + 5, cy);
            port->lineto(cx, cy + 5);
            break;
    }
    port->closepath();
}

void RelinkMark(IGraphicsPort* port, int32 part, bool resolved, double cx, double cy)
{
    // Saved and restored around the mark, so that its opacity, colour and line width do not reach
    // the text and marks drawn after it.
    port->gsave();
    RelinkColour(port, resolved ? 6 : 7);
    port->setopacity(0.6);
    RelinkMarkPath(port, part, cx, cy);
    port->fill();
    // The outline of the data source's disc is drawn at full opacity; the other marks keep 0.6 for
    // the outline as well.
    if (part == RelinkState::kDataSource) port->setopacity(1);
    port->setrgbcolor(1, 1, 1);
    port->setlinewidth(1);
    // Filling uses up the path, so it is built again for the outline.
    RelinkMarkPath(port, part, cx, cy);
    port->stroke();
    port->grestore();
}

}  // namespace

// Advances chipStart and reduces remaining by the same amounts, so their sum stays at the cell's
// right limit. Without fonts it draws nothing and leaves both as they were.
void TBUICustomRelinkRowRender::DrawChip(IGraphicsPort* port, IGraphicsContext* context, const PMString& text,
                                         int32 part, bool resolved, int32& chipStart, int32& remaining, int32 y)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!port || !fonts) return;
    // The mark needs more than its own width: with 17 left it is drawn and 1 remains for the text,
    // with 16 it is left out and the text gets all 16.
    if (remaining > kRelinkMarkWidth) {
        RelinkMark(port, part, resolved, chipStart + 10, y + 10);
        chipStart += kRelinkMarkWidth;
        remaining -= kRelinkMarkWidth;
    }
    PMString shown = TBUIUntranslated(text);
    StringUtils::PMEllipsizeString(context, remaining, shown, fonts->GetFont());
    StringUtils::PMDrawString(context, PMPoint(chipStart + kRelinkTextGap, y + 14), shown, fonts->GetFont(),
                              RelinkTextColour());
    // Measured after shortening, so the next chip follows the text really drawn. The gap comes on
    // top of it: with 50 left and a text of 48, 52 are used and remaining becomes -2, so the next
    // chip has no mark.
    const int32 used =
        (shown.IsEmpty() ? 0 : TBUIDrawing::Whole(StringUtils::PMMeasureString(context, shown, fonts->GetFont()).X())) +
        kRelinkTextGap;
    chipStart += used;
    remaining -= used;
}

// Draws either side of the link; newLink selects the state and all five texts together, so that
// each mark's colour belongs to the text beside it.
void TBUICustomRelinkRowRender::DrawLinkCell(IGraphicsPort* port, IGraphicsContext* context,
                                             const TBCustomRelinkTagData& link, bool newLink, int32 x, int32 y,
                                             int32 width)
{
    const int32 h = kRelinkRowHeight;
    RelinkColour(port, 0);
    port->fillrect(x + 1, y, width, h);
    RelinkColour(port, 2);
    port->setlinewidth(1);
    port->newpath();
    // Strokes the right and bottom edges only. The half steps keep a line of width 1 inside the
    // cell: with x 100 and width 80 it runs at 179.5 and covers 179 to 180.
    port->moveto(x + width - 0.5, y);
    port->lineto(x + width - 0.5, y + h - 0.5);
    port->lineto(x, y + h - 0.5);
    port->stroke();

    // The margin of 8 also takes up the text gap of 4: a text that fills the remaining width ends
    // 4 before the cell's edge.
    int32 remaining = width - kRelinkRightMargin;
    int32 chipStart = x;
    const int32 mask = RelinkState::Get().GetVisibleParts();
    const int32 state = newLink ? link.GetNewState() : link.GetState();
    const bool ids = RelinkState::HasIDs(link) != kFalse;
    // The order here is the order on screen and also decides who gets the room: the first parts
    // take what they need, the last ones are shortened.
    const struct {
        int32 fPart;
        const PMString& fText;
    } parts[] = {
        {RelinkState::kDataSource, newLink ? link.GetNewProjectName() : link.GetProjectName()},
        {RelinkState::kKey, newLink ? link.GetNewKey() : link.GetKey()},
        {RelinkState::kFieldName, newLink ? link.GetNewFieldName() : link.GetFieldName()},
        {RelinkState::kRecordID, newLink ? link.GetNewRecordID() : link.GetRecordID()},
        {RelinkState::kFieldID, newLink ? link.GetNewFieldID() : link.GetFieldID()},
    };
    for (const auto& part : parts) {
        if ((mask & part.fPart) == 0) continue;
        // Drops the record and field ID when the link has none. The test takes in every part whose
        // constant is not below kRecordID, so the value given to a new part decides whether it
        // falls under this rule.
        if (part.fPart >= RelinkState::kRecordID && !ids) continue;
        DrawChip(port, context, part.fText, part.fPart, (state & part.fPart) != 0, chipStart, remaining, y);
    }
}

void TBUICustomRelinkRowRender::DrawErrorCell(IGraphicsPort* port, IGraphicsContext* context,
                                              const TBCustomRelinkTagData& link, int32 x, int32 y, int32 width)
{
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    const int32 h = kRelinkRowHeight;
    RelinkColour(port, 0);
    port->fillrect(x + 1, y + 1, width - 1, h - 1);
    RelinkColour(port, 2);
    port->setlinewidth(1);
    port->newpath();
    port->moveto(x + width, y + 1);
    port->lineto(x + width, y + h);
    port->lineto(x, y + h);
    port->stroke();
    // Without fonts the cell still has its ground and border.
    if (!fonts) return;
    PMString message = TBUIUntranslated(link.GetScriptError());
    // The text starts 4 in and may be 8 narrower than the cell, which leaves 4 free on the right:
    // a width of 100 allows 92, from 4 to 96.
    StringUtils::PMEllipsizeString(context, width - kRelinkRightMargin, message, fonts->GetFont());
    StringUtils::PMDrawString(context, PMPoint(x + 4, y + 14), message, fonts->GetFont(), RelinkTextColour());
}

void TBUICustomRelinkRowRender::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn,
                                        int32 columnOffset, int32, PMRect* rowRect, IGraphicsPort* port,
                                        IGraphicsContext* context, const RectRegion*)
{
    // A null row or one of another type gives a null link, and nothing is drawn for it.
    auto* linkRow = dynamic_cast<TBUILinkInfoRow*>(row);
    TBCustomRelinkTagData* link = linkRow ? linkRow->GetLink() : nullptr;
    if (!link || !model || !rowRect || !port) return;
    int32 x = TBUIDrawing::Whole(rowRect->Left()) + columnOffset;
    const int32 y = TBUIDrawing::Whole(rowRect->Top());
    RelinkColour(port, 0);
    port->fillrect(x, y + 1, model->GetColumnWidth(0), kRelinkRowHeight - 1);
    // A negative first column counts as 0. The position x belongs to the first column drawn, not
    // to column 0.
    for (int32 column = firstColumn < 0 ? 0 : firstColumn; column < model->GetNumberOfColumns(); ++column) {
        const int32 width = model->GetColumnWidth(column);
        if (column == 0) {
            DrawLinkCell(port, context, *link, false, x, y, width);
        } else if (column == 1) {
            // A failed script's message takes the place of the new link, while column 0 goes on
            // showing the present one.
            if (link->GetScriptFailed() != 0)
                DrawErrorCell(port, context, *link, x, y, width);
            else
                DrawLinkCell(port, context, *link, true, x, y, width);
        }
        // Moves on for every column, drawn or not: with x at 10 and widths of 200 and 150, column
        // 1 starts at 210 and a third would start at 360.
        x += width;
    }
}
