// The column header of the table control view: one 20-pixel cell per column with its title,
// key, custom or flag mark, sort indicator and rank; cells drawn by a column's Lua script;
// the frozen header columns repainted over the scrolling ones; the row header corner; the
// configuration tab strip above; the padlock of a locked data source view.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVSortOptions.h"
#include "ITBDebugUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLUARuns.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIDrawing.h"
#include "TBUIID.h"
#include "TBUITableControlView.h"
#include "TBUITableRenderer.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <set>
#include <string>

namespace {

using TBUIDrawing::Line;
using TBUIDrawing::SetColour;
using TBUIDrawing::Whole;

// The height of the title row, and also of the tab strip above it when the header is tall enough
// for both.
constexpr int32 kRowHeight = 20;
// In characters: longer titles are cut to this before they are measured and fitted.
constexpr int32 kLongestTitle = 300;
// At 8 pixels a header shows no title; at 9, without mark or sort icon, 9 - 4 leaves 5 pixels to
// fit one into.
constexpr int32 kNarrowestTitledHeader = 9;

// The values are the resource IDs of the plug-in's PNG icons, so they can change only together
// with the resources.
enum eIcon : int32 {
    kCornerIcon = 20133,
    kCornerSecondIcon = 20152,
    kSortAscendingIcon = 20134,
    kSortDescendingIcon = 20136,
    kKeyIcon = 20151,
    kCustomIcon = 20154,
    kFlagIcon = 20160,
};

// The key, custom and flag marks are loaded once for the process.
const PNGIcon& CachedIcon(eIcon id)
{
    // Any ID other than the key or custom one gets the flag's slot, so this may be called only for
    // the three marks; DrawIcon sees to that. An icon that is not loaded yet is loaded on the call
    // that needs it.
    static PNGIcon key, custom, flag;
    PNGIcon& icon = id == kKeyIcon ? key : id == kCustomIcon ? custom : flag;
    if (!icon.IsLoaded()) icon.LoadIcon(kTBUIPluginID, RsrcID(id));
    return icon;
}

void DrawIcon(IGraphicsContext* context, eIcon id, const PMRect& frame)
{
    if (!context) return;
    if (id == kKeyIcon || id == kCustomIcon || id == kFlagIcon) {
        CachedIcon(id).Draw(context->GetViewPort(), frame);
        return;
    }
    // The corner and sort icons do not go through the cache and are loaded for each draw.
    PNGIcon icon;
    icon.LoadIcon(kTBUIPluginID, RsrcID(id));
    icon.Draw(context->GetViewPort(), frame);
}

// A mark in the cell rectangle: 2 pixels in, 16 wide (the flag mark 2 pixels higher).
int32 DrawMarkIcon(IGraphicsContext* context, eIcon id, const PMRect& cell)
{
    PMRect frame = cell;
    frame.Left() += 2;
    frame.Right() = frame.Left() + 16;
    if (id == kFlagIcon) {
        // Top and bottom move together, so the icon is shifted and not stretched.
        frame.Top() -= 2;
        frame.Bottom() -= 2;
    }
    DrawIcon(context, id, frame);
    // The room the title must give up. For a cell at x = 100 the rectangle starts at 101 and the
    // icon covers 103 to 119; the title then starts at 100 + 4 + 16 = 120.
    return 16;
}

// Sets the icon against the right end of the area, 2 pixels in: for an area ending at 180 it
// covers 162 to 178.
void DrawSortIcon(IGraphicsContext* context, const PMRect& area, bool16 ascending)
{
    PMRect frame = area;
    frame.Right() -= 2;
    frame.Left() = frame.Right() - 16;
    DrawIcon(context, ascending ? kSortAscendingIcon : kSortDescendingIcon, frame);
}

// The columns whose script failed in the paint in progress: each is logged once per paint
// (the frozen columns are drawn twice), with the column it draws and the script's own message.
// Painting asks nobody anything.
std::set<std::u16string>& HeaderFailuresOfThisPaint()
{
    // The set outlives a paint, so DrawHeader has to empty it at its start; otherwise a column
    // that failed once would not be logged again.
    static std::set<std::u16string> logged;
    return logged;
}

void LogHeaderScriptFailureOncePerPaint(const PMString& title, const PMString& failure)
{
    // The insert reports whether the title is new in this paint. Columns are told apart by title
    // alone, so two with the same title share one entry.
    if (!HeaderFailuresOfThisPaint().insert(title.Units()).second) return;
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogError, "The drawing script of the column \"%s\" failed: %s\n",
                  title.GetUTF8String().c_str(), failure.GetUTF8String().c_str());
}

}  // namespace

// Collects the sort marks first, then paints from back to front: scrolling cells, frozen columns,
// row header corner, tab strip and padlock. Each part may cover what was painted before it, so the
// order matters. The sort list stays in order of priority, because DrawHeaderCell takes a column's
// rank from its place in it.
void TBUITableControlView::DrawHeader(const Paint& paint) const
{
    HeaderFailuresOfThisPaint().clear();
    ITBTableController* model = paint.fModel;
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    if (!palette) return;

    K2Vector<TBUIHeaderSort> sorts;
    int32 headerColumns = 0;
    bool locked = false;
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    const UIDRef view = panelUtils ? panelUtils->GetDSVUIDRef() : UIDRef();
    // Without panel utilities the reference is empty and this is false, so the branch below may
    // use panelUtils unchecked.
    const bool hasView = view.GetDataBase() && view.GetUID() != kInvalidUID;
    if (!hasView) {
        // The table's own criteria already go by column, unlike a view's, which go by field
        // definition.
        for (const auto& criterion : model->GetSortCriteria()) sorts.push_back({criterion.fIndex, criterion.fAscending});
    } else {
        InterfacePtr<ITBDSVSortOptions> sortOptions(view, IID_ITBDSVSORTOPTIONS);
        InterfacePtr<IBoolData> lock(view, IID_IBOOLDATA);
        InterfacePtr<ITBDSVFieldViewList> views(view, IID_ITBDSVFIELDVIEWLIST);
        InterfacePtr<ITBProject> project(panelUtils->QueryProject());
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        // Without these the header is not painted at all, while a missing lock merely counts as
        // unlocked.
        if (!sortOptions || !views || !definitions) return;
        locked = lock && lock->Get();
        headerColumns = views->GetHeaderCount();
        for (const auto& criterion : sortOptions->GetCriteriaList()) {
            // A field the view does not show marks no column; one that cannot be found is
            // left unmarked too rather than marking whatever column has its index.
            int32 column = -1;
            ITBFieldDefinition* definition =
                criterion.fIndex >= 0 ? definitions->GetByIndex(static_cast<uint32>(criterion.fIndex)) : nullptr;
            // The field's name is the bridge from the definition's index to the view's own entry,
            // which knows its visible column.
            ITBDSVFieldView* fieldView = definition ? views->GetByName(definition->GetName()) : nullptr;
            if (fieldView && fieldView->GetVisible()) column = views->GetVisibleIndex(fieldView);
            // Added even when the column is -1, so that later criteria keep their rank: if the
            // first of two sort fields is hidden, the other still shows a 2.
            sorts.push_back({column, criterion.fAscending});
        }
    }

    const PMRect& b = paint.fBox;
    const int32 rowHeader = model->GetLeftOffset();
    // The column offset moves only the scrolling cells. With a box at 0, a row header of 40 and an
    // offset of -15, the first cell starts at 25, and the corner painted later covers its first 15
    // pixels.
    int32 x = Whole(b.Left() + paint.fColumnOffset + rowHeader);
    int32 y = Whole(b.Top());
    int32 band = 0;
    // In a header 40 pixels high the titles move down by 20, and band keeps the 20 above them free
    // for the tabs.
    if (fHeaderHeight > PMReal(kRowHeight)) {
        y += Whole(fHeaderHeight - kRowHeight);
        band = kRowHeight;
    }
    IGraphicsPort* port = paint.fPort;
    // There is no return between here and the last grestore, so the clipping and colours set below
    // do not outlast the header.
    port->gsave();
    ClipTo(port, GetInnerRect(model, b));
    // A column of width 0 (and any past the last) stretches to the right edge and ends the row.
    for (int32 column = paint.fFirstColumn; x < b.Right(); ++column) {
        x += DrawHeaderCell(paint, column, x, y, sorts);
        if (model->GetColumnWidth(column) == 0) break;
    }
    if (rowHeader > 0) {
        // Starts without the column offset, so the frozen columns stay in place and their fills
        // hide the cells that scrolled beneath them. The view's header count is also held to the
        // columns the table has.
        int32 x2 = Whole(b.Left() + rowHeader);
        for (int32 column = 0; column < headerColumns && column < model->GetNumberOfColumns() && x2 < b.Right();
             ++column)
            x2 += DrawHeaderCell(paint, column, x2, y, sorts);
        SetColour(port, palette->GetColor(10));
        PMReal height = fHeaderHeight - band;
        // Stops short of the bottom edge by the same amount as the cells' fills, so that corner
        // and cells end level.
        if (fOnePixel != PMReal(1)) height -= fOnePixel;
        port->fillrect(b.Left(), b.Top() + band, rowHeader, height);
        SetColour(port, palette->GetColor(3));
        Line(port, b.Left() + rowHeader, b.Top() + band, b.Left() + rowHeader, b.Top() + band + kRowHeight);
        const PMReal iconTop = b.Top() + band + 2;
        DrawIcon(paint.fContext, kCornerIcon, PMRect(b.Left() + 2, iconTop, b.Left() + 18, iconTop + 16));
        DrawIcon(paint.fContext, kCornerSecondIcon, PMRect(b.Left() + 20, iconTop, b.Left() + 36, iconTop + 16));
    }
    // A header of a single row has no free strip, and the tabs would cover the titles.
    if (fHeaderHeight > PMReal(kRowHeight) && hasView)
        paint.fController->DrawConfigurationTabs(PMRect(b.Left(), b.Top(), b.Right(), b.Top() + kRowHeight), port,
                                                 paint.fContext, kRowHeight);
    if (locked) {
        const PMRect r(b.Right() - 20, b.Top(), b.Right(), b.Top() + 19);
        // Keeps the opacity, line width and dash pattern set for the padlock away from later
        // drawing.
        port->gsave();
        port->setopacity(0.8);
        SetColour(port, palette->GetColor(10));
        port->fillrect(r.Left(), r.Top(), r.Width(), r.Height());
        port->setopacity(0.5);
        port->setrgbcolor(1, 1, 1);
        // The glyph reaches 4 above its reference point and 8 below, so the point is raised by 2
        // to centre it: in the 19-pixel box it lies at 7.5 and the glyph runs from 3.5 to 15.5.
        DrawLockGlyph(port, PMPoint((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2 - 2));
        SetColour(port, palette->GetColor(3));
        port->setlinewidth(1);
        const PMReal dash = 2;
        // One length serves for both dash and gap. Starting 3 into the pattern of 2 on and 2 off,
        // the line opens with 1 unit of gap.
        port->setdash(1, &dash, 3);
        Line(port, r.Left(), r.Top() - 5, r.Left(), r.Bottom());
        port->grestore();
    }
    port->grestore();
}

// Paints one cell in layers: background and right edge, the column's script, mark and title, then
// the sort icon. Returns the width by which the caller moves on. The column may lie past the last
// one, because DrawHeader fills the row to its right edge.
int32 TBUITableControlView::DrawHeaderCell(const Paint& paint, int32 column, int32 x, int32 y,
                                           const K2Vector<TBUIHeaderSort>& sorts) const
{
    ITBTableController* model = paint.fModel;
    IGraphicsPort* port = paint.fPort;
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!palette || !fonts) return 0;
    const InterfaceFontInfo& font = fonts->GetHeaderFont();

    bool16 sorted = kFalse;
    bool16 ascending = kTrue;
    int32 rank = 0;
    // A column past the last one shows no sort mark, nor does any column in selection mode 2. The
    // first criterion for the column decides its direction and rank.
    if (column < model->GetNumberOfColumns() && model->GetSelectionMode() != 2) {
        for (int32 i = 0; i < sorts.Length(); ++i) {
            if (sorts[static_cast<size_t>(i)].fColumn != column) continue;
            sorted = kTrue;
            ascending = sorts[static_cast<size_t>(i)].fAscending;
            rank = i + 1;
            break;
        }
    }
    PMReal w = model->GetColumnWidth(column);
    // A column of width 0 takes whatever is left up to the right edge of the box.
    if (w == PMReal(0)) w = paint.fBox.Right() - x;
    const bool16 disabled = model->GetColumnEnabled(column) == 0;
    int32 textColour = palette->IsDarkInterface() ? 0 : 12;
    const bool16 selected = model->IsSelected(nullptr, column);
    // Selection goes before the disabled state: a column that is both gets the selected fill.
    if (selected) {
        SetColour(port, palette->GetColor(13));
        textColour = 17;
    } else {
        SetColour(port, palette->GetColor(disabled ? 9 : 10));
    }
    const PMReal height = fOnePixel == PMReal(1) ? PMReal(kRowHeight) : PMReal(kRowHeight) - fOnePixel;
    // Starts one pixel in, because the previous cell drew its right edge line at this cell's x and
    // the fill would cover it.
    port->fillrect(x + fOnePixel, y, w - fOnePixel, height);
    SetColour(port, palette->GetColor(2));
    Line(port, x + w, y, x + w, y + kRowHeight);
    PMString title = model->GetHeaderString(column);
    title.SetTranslatable(kFalse);
    // Taken before the script can change w, so the next cell starts at the column's true edge
    // however far this one's content moves.
    const int32 taken = Whole(w);

    const PMString commands = model->GetDrawCommands(column);
    Utils<ITBLUARuns> lua;
    if (!commands.IsEmpty() && lua) {
        ITBUtils::Variables variables;
        // Has to stay the first variable: its value is read back from variables[0] after the run.
        variables.push_back({PMString("x"), PMReal(x + fOnePixel)});
        variables.push_back({PMString("y"), PMReal(y)});
        variables.push_back({PMString("width"), PMReal(w - fOnePixel)});
        variables.push_back({PMString("height"), PMReal(PMReal(kRowHeight) - fOnePixel)});
        // The drawing functions paint into the port; text goes through the context's fonts.
        for (const auto& [name, pointer] :
             {std::pair<const char*, void*>{"port", port}, std::pair<const char*, void*>{"context", paint.fContext}}) {
            // The script gets the bare pointers under the names "port" and "context".
            TBLUARunValues::Variable target;
            target.fName = PMString(name);
            target.fType = TBLUARunValues::kVariablePointer;
            target.fPointer = pointer;
            variables.push_back(target);
        }
        // The host's smooth drawing while the script paints, the port's own mode again after.
        InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
        int32 drawingMode = 2;
        // The exchange leaves the earlier mode in drawingMode, so the same call after the run puts
        // it back.
        if (mode) mode->ExchangeDrawingMode(drawingMode);
        // Holds the script's painting to its own cell; the grestore after the run lifts the
        // clipping again.
        port->gsave();
        ClipTo(port, PMRect(x + fOnePixel, y, x + fOnePixel + w - 1, y + kRowHeight));
        PMString failure;
        // The commands come with the data source's field settings: confined, as every paint's.
        const int16 ran =
            lua->RunCommand(commands, variables, nullptr, nullptr, nullptr, nullptr, &failure,
                            static_cast<ITBLUARuns::Availability>(0xc6), ITBLUARuns::kWithoutSystemAccess);
        port->grestore();
        if (mode) mode->ExchangeDrawingMode(drawingMode);
        if (ran) {
            // The script may claim space at the cell's start by moving x: by as much as it
            // moved the value it was given.
            const int32 moved = Whole(variables[0].fReal) - Whole(x + fOnePixel);
            // For a cell at 100, 80 wide and with fOnePixel 1, the script is given 101. If it sets
            // x to 121, moved is 20: the cell goes on from 120 with a width of 60, its right edge
            // still at 180, and the title starts at 124.
            x += moved;
            w -= moved;
        } else {
            // After a failure x and w are unchanged, so the title and marks are drawn as for a
            // column without a script.
            LogHeaderScriptFailureOncePerPaint(title, failure);
        }
    }

    // The marks belong to the title: a column without one shows neither key, custom nor flag mark.
    if (!title.IsEmpty()) {
        PMPoint origin(x + 4, y + 14);
        int32 used = sorted ? 16 : 0;
        const PMRect cell(x + 1, y + 1, x + w, y + kRowHeight);
        int32 mark = 0;
        // A cell has room for one mark, so the first that applies is drawn: key, then custom, then
        // the flag values.
        if (model->GetKey(column))
            mark = DrawMarkIcon(paint.fContext, kKeyIcon, cell);
        else if (model->GetCustom(column))
            mark = DrawMarkIcon(paint.fContext, kCustomIcon, cell);
        else if (model->GetDrawFlags(column) == 2)
            mark = DrawMarkIcon(paint.fContext, kFlagIcon, cell);
        else if (model->GetDrawFlags(column) == 1) {
            DrawCirclePlus(port, x, y);
            // The circle spans about x + 5 to x + 19, a little further right than the icons, and
            // so takes 20 instead of 16.
            mark = 20;
        }
        used += mark;
        // Only the mark pushes the title to the right; the sort icon stands at the far end and
        // just shortens it. A sorted key column 120 wide has used = 32, so the title starts at x +
        // 20 and is fitted into 120 - 4 - 32 = 84 pixels.
        origin.X() += mark;
        if (title.CharCount() > kLongestTitle) title = title.Substring(0, kLongestTitle);
        // Titles are fitted as the cells below them are; a header too narrow for any shows none.
        if (w < PMReal(kNarrowestTitledHeader))
            title.Clear();
        else
            TBUITableRenderer::EllipsizeToWidth(paint.fContext, title, font, w - 4 - used);
        StringUtils::PMDrawString(paint.fContext, origin, title, font, textColour);
    }
    if (sorted) {
        PMRect s(x + 1, y - 3, x + w, y + 14);
        // A single criterion needs no number. With more, the icon moves up 2 pixels and the rank
        // is written below it; criteria whose field is hidden count here too.
        if (sorts.Length() < 2) {
            DrawSortIcon(paint.fContext, s, ascending);
        } else {
            s.Top() -= 2;
            s.Bottom() -= 2;
            DrawSortIcon(paint.fContext, s, ascending);
            StringUtils::PMDrawString(paint.fContext, PMPoint(x + w - 13, y + 17), PMString::AsNumber(rank), font, 15);
        }
    }
    return taken;
}

// The centre lies 12 right of and 10 below the cell's corner, the middle of the 20-pixel row. The
// arms reach 3.25 each way, half the radius, so the plus stays clear of the ring.
void TBUITableControlView::DrawCirclePlus(IGraphicsPort* port, int32 x, int32 y) const
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    const PMReal cx = x + 12;
    const PMReal cy = y + 10;
    port->setlinewidth(1);
    if (palette) SetColour(port, palette->GetColor(3));
    TBUIDrawing::Disc(port, cx, cy, 6.5);
    port->stroke();
    Line(port, cx + 3.25, cy, cx - 3.25, cy);
    Line(port, cx, cy - 3.25, cx, cy + 3.25);
}

// The point is the middle of the body's top edge: two curves make the shackle above it, and a
// filled box 10 wide and 8 high hangs below. Colour and opacity are the caller's, and the line
// width of 2 stays set, which is why DrawHeader sets its own before the dashed line.
void TBUITableControlView::DrawLockGlyph(IGraphicsPort* port, const PMPoint& c) const
{
    port->setlinewidth(2);
    port->newpath();
    port->moveto(c.X() - 4, c.Y());
    port->quadto(c.X() - 4, c.Y() - 4, c.X(), c.Y() - 4);
    port->quadto(c.X() + 4, c.Y() - 4, c.X() + 4, c.Y());
    port->stroke();
    port->newpath();
    port->moveto(c.X() - 5, c.Y());
    port->lineto(c.X() + 5, c.Y());
    port->lineto(c.X() + 5, c.Y() + 8);
    port->lineto(c.X() - 5, c.Y() + 8);
    port->closepath();
    port->fill();
}
