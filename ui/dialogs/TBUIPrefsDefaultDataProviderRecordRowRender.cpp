/*
 * Draws one row of the preferences table: a scope, a category heading or a setting. DrawRow picks
 * the drawing method by the row's kind, and each method has Prepare gather the geometry, colours,
 * fonts and selection into a RowPaint before it draws anything. The background goes down first,
 * then icons and text, then the rules, since a later background would cover them. Changed items
 * stand out by font and underline, and keep both while selected. Positions are fixed pixel offsets
 * within a row of kRowHeight, so a new height means checking the offsets too.
 */
#include "TBUIPrefsDefaultDataProviderRecordRowRender.h"

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "TBUIID.h"
#include "TBUIPrefDefDataProviderScopeRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUIPrefsDefaultDataProviderRecordRowRender, kTBUIPrefsDefaultDataProviderRecordRowRenderImpl)

namespace {

using Row = TBUIPrefDefDataProviderScopeRow;
using ScopeRow = TBUIPrefDefDataProviderScopeParentRow;

// For a row at top 100, the background covers 101 to 120, the underline of changed text lies at
// 117 and the bottom rule at 120.
constexpr int32 kRowHeight = 20;
// An x position in the same coordinates as the row rectangle, not a width: the room for a value is
// this less the value's own left edge.
constexpr int32 kValueRight = 423;
// This and the next are colour IDs of the host's interface colours, not indices for the palette's
// GetColor.
constexpr int32 kSelectedBackground = 16;
constexpr int32 kSelectedText = 17;

int32 Whole(const PMReal& value)
{
    // Cuts toward zero rather than rounding: 14.9 gives 14 and -0.5 gives 0.
    return static_cast<int32>(std::trunc(value.GetValue()));
}

void SetColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

void Line(IGraphicsPort* port, const PMReal& x1, const PMReal& y1, const PMReal& x2, const PMReal& y2)
{
    // Strokes with whatever colour, width and opacity the port has at the moment, so callers set
    // these first.
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

// What every row kind shares: its place, the palette, the fonts and its selection.
struct RowPaint {
    PMRect fRect;
    int32 fLeft = 0;
    int32 fTop = 0;
    // The row's left edge shifted by the column offset. Only the background uses it; text, icons
    // and rules start from the unshifted left.
    int32 fFillLeft = 0;
    int32 fWidth = 0;
    bool fSelected = false;
    IGraphicsPort* fPort = nullptr;
    IGraphicsContext* fContext = nullptr;
    // Borrowed, like the other pointers here: a RowPaint takes no references and is meant for a
    // single draw call.
    ITBUIInterfaceColors* fPalette = nullptr;
    const InterfaceFontInfo* fPlain = nullptr;
    const InterfaceFontInfo* fEmphasis = nullptr;

    void Background(const RealAGMColor& kind) const
    {
        RealAGMColor colour = kind;
        if (fSelected) {
            InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
            // Without the host's colours, a selected row keeps the background of its kind.
            if (host) host->GetRealAGMColor(kSelectedBackground, colour);
        }
        SetColour(fPort, colour);
        // Starts one pixel down, because the rule of the row above lies on this row's top edge and
        // would be painted over.
        fPort->fillrect(fFillLeft, fTop + 1, fWidth, kRowHeight - 1);
    }

    // An item of text at (x, y), emphasised and underlined when changed.
    void Item(const PMString& text, int32 x, int32 y, bool changed) const
    {
        // Selection wins over the changed colour, so a changed item in a selected row is told
        // apart by its font and underline alone.
        const int32 colour = fSelected ? kSelectedText
                             : changed ? fPalette->GetHighlightedTextColorID()
                                       : fPalette->GetTextColorID();
        if (!text.IsEmpty()) StringUtils::PMDrawString(fContext, PMPoint(x, y), text, changed ? *fEmphasis : *fPlain, colour);
        if (!changed) return;
        // Measured in the emphasis font, the one changed text is drawn in, so that the underline
        // is as long as the text.
        const int32 width = Whole(StringUtils::PMMeasureString(fContext, text, *fEmphasis).X());
        // White on a dark interface, black on a light one, whatever colour the text has.
        const PMReal ink = fPalette->IsDarkInterface() ? 1 : 0;
        fPort->setrgbcolor(ink, ink, ink);
        fPort->setlinewidth(1);
        Line(fPort, x, fTop + 17, x + width, fTop + 17);
    }

    void BottomRule() const
    {
        SetColour(fPort, fPalette->GetColor(2));
        // Sets full opacity explicitly rather than relying on what earlier drawing left in the
        // port.
        fPort->setopacity(1);
        fPort->setlinewidth(1);
        Line(fPort, fLeft, fRect.Top() + kRowHeight, fLeft + fWidth, fRect.Top() + kRowHeight);
    }
};

// Returns false when something the drawing needs is missing, and the caller then draws nothing.
// The row itself is not tested, so it must not be null.
bool Prepare(const IPMUnknown* renderer, ITBTableController* model, int32 offset, const PMRect* rect,
             IGraphicsPort* port, IGraphicsContext* context, TBTableRow* row, RowPaint& paint)
{
    InterfacePtr<ITBUIInterfaceColors> palette(renderer, IID_ITBUIINTERFACECOLORS);
    // A palette on the renderer itself takes precedence; the session's is the fallback.
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    if (!palette || !fonts || !model || !rect || !port) return false;
    paint.fRect = *rect;
    paint.fLeft = Whole(rect->Left());
    paint.fTop = Whole(rect->Top());
    paint.fFillLeft = Whole(rect->Left() + offset);
    // Column 0 alone gives the width, so each row is drawn as one wide cell.
    paint.fWidth = model->GetColumnWidth(0);
    paint.fSelected = row->IsSelected() == 1;
    paint.fPort = port;
    paint.fContext = context;
    paint.fPalette = palette;  // the session keeps it
    paint.fPlain = &fonts->GetFontInfo(kInterfaceFontSmall);
    paint.fEmphasis = &fonts->GetFontInfo(kInterfaceFontSmallBold);
    return true;
}

// The host's icon where it has one, else the plug-in's own of the same use.
void DrawIcon(IGraphicsContext* context, PluginID plugin, RsrcID id, RsrcID own, const PMRect& frame)
{
    PNGIcon icon;
    // The second load is tried only when the first fails; when both fail, the row is drawn without
    // this icon.
    if (!icon.LoadIcon(plugin, id) && !icon.LoadIcon(kTBUIPluginID, own)) return;
    icon.Draw(context ? context->GetViewPort() : nullptr, frame);
}

}  // namespace

void TBUIPrefsDefaultDataProviderRecordRowRender::DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn,
                                                          int32 columnOffset, int32 rowIndex, PMRect* rowRect,
                                                          IGraphicsPort* port, IGraphicsContext* context,
                                                          const RectRegion* updateRegion)
{
    // Null and rows of other classes both fail the cast and are skipped.
    auto* scoped = dynamic_cast<Row*>(row);
    if (!scoped) return;
    // The drawing methods cast statically to the class belonging to the kind, so fKind must match
    // the row's real class, as the row constructors set it.
    switch (scoped->GetKind()) {
        case Row::kScopeRow:
            return DrawScopeRow(row, model, firstColumn, columnOffset, rowIndex, rowRect, port, context, updateRegion);
        case Row::kSettingRow:
            return DrawSettingRow(row, model, firstColumn, columnOffset, rowIndex, rowRect, port, context, updateRegion);
        case Row::kCategoryRow:
            return DrawCategoryRow(row, model, firstColumn, columnOffset, rowIndex, rowRect, port, context,
                                   updateRegion);
        default:
            return;
    }
}

void TBUIPrefsDefaultDataProviderRecordRowRender::DrawScopeRow(TBTableRow* row, ITBTableController* model, int32,
                                                               int32 columnOffset, int32, PMRect* rowRect,
                                                               IGraphicsPort* port, IGraphicsContext* context,
                                                               const RectRegion*)
{
    auto* scope = static_cast<ScopeRow*>(row);
    RowPaint paint;
    if (!Prepare(this, model, columnOffset, rowRect, port, context, row, paint)) return;
    const PMRect& r = *rowRect;
    paint.Background(paint.fPalette->GetColor(10));
    // Both icons get frames of 16 by 16: this one spans 5 to 21 from the left, the next 25 to 41,
    // and the title starts at 44.
    DrawIcon(context, PluginID(0x16401), RsrcID(scope->IsExpanded() ? 260 : 259),
             scope->IsExpanded() ? kTBUIScopeExpandedIconRsrcID : kTBUIScopeCollapsedIconRsrcID,
             PMRect(paint.fLeft + 5, r.Top() + 3, paint.fLeft + 21, r.Top() + 19));
    DrawIcon(context, PluginID(0x2101), RsrcID(0x217d), kTBUIScopeIconRsrcID,
             PMRect(paint.fLeft + 25, r.Top() + 3, paint.fLeft + 41, r.Top() + 19));
    PMString title = TBUIUntranslated(PMString(scope->fName));
    // The plug-in's own scope, matched letter case aside, shows a translated title; provider
    // scopes show their name as it is.
    if (title.IsEqual(PMString("Tabrova"), false)) {
        title = PMString("0x53500kTBTitleKey");
        title.Translate();
    }
    paint.Item(title, Whole(r.Left() + 44), Whole(r.Top() + 14), scope->CountChangedSettings() > 0);
    paint.BottomRule();
}

void TBUIPrefsDefaultDataProviderRecordRowRender::DrawSettingRow(TBTableRow* row, ITBTableController* model, int32,
                                                                 int32 columnOffset, int32, PMRect* rowRect,
                                                                 IGraphicsPort* port, IGraphicsContext* context,
                                                                 const RectRegion*)
{
    const TBUIPrefDefDataProviderSetting setting = static_cast<TBUIPrefDefDataProviderScopeChildRow*>(row)->GetSetting();
    RowPaint paint;
    if (!Prepare(this, model, columnOffset, rowRect, port, context, row, paint)) return;
    const PMRect& r = *rowRect;
    paint.Background(paint.fPalette->GetColor(0));
    PMString name = TBUIUntranslated(PMString(setting.fName));
    // Changes only this local text; the row's setting keeps its key.
    Row::FormatSettingName(name);
    const bool changed = setting.IsChanged();
    const int32 nameLeft = Whole(r.Left() + 10) + 20;
    const int32 textTop = Whole(r.Top() + 14);
    paint.Item(name, nameLeft, textTop, changed);
    // With the row at left 0 and the default name width of 50, the name starts at 30 and the value
    // at 50 + 30 + 40 = 120. That leaves 423 - 120 = 303 for the value and puts the separator at
    // 105.
    const int32 valueLeft = setting.fNameWidth + nameLeft + 40;
    PMString value = TBUIUntranslated(PMString(setting.fValue));
    // Shortens only the local text to the room left, so the stored value stays whole.
    StringUtils::PMEllipsizeString(context, kValueRight - valueLeft, value, *paint.fPlain);
    paint.Item(value, valueLeft, textTop, changed);
    // The separator and the bottom rule, one stroke.
    const RealAGMColor& lines = paint.fPalette->GetColor(2);
    SetColour(port, lines);
    port->setlinewidth(1);
    port->newpath();
    port->moveto(valueLeft - 15, r.Top());
    port->lineto(valueLeft - 15, r.Top() + kRowHeight);
    SetColour(port, lines);
    port->setopacity(1);
    port->setlinewidth(1);
    // A new moveto starts a separate segment, so the separator and the bottom rule are not joined
    // by a line.
    port->moveto(paint.fLeft, r.Top() + kRowHeight);
    port->lineto(paint.fLeft + paint.fWidth, r.Top() + kRowHeight);
    port->stroke();
}

void TBUIPrefsDefaultDataProviderRecordRowRender::DrawCategoryRow(TBTableRow* row, ITBTableController* model, int32,
                                                                  int32 columnOffset, int32, PMRect* rowRect,
                                                                  IGraphicsPort* port, IGraphicsContext* context,
                                                                  const RectRegion*)
{
    auto* category = static_cast<TBUIPrefDefDataProviderScopeCategoryRow*>(row);
    RowPaint paint;
    if (!Prepare(this, model, columnOffset, rowRect, port, context, row, paint)) return;
    const PMRect& r = *rowRect;
    const RealAGMColor& normal = paint.fPalette->GetColor(0);
    RealAGMColor between = paint.fPalette->GetColor(10);
    // Moves each channel halfway from the scope background toward the setting background: 0.4 and
    // 1.0 give 0.7. The variable is a copy, so the palette's own colour is untouched.
    between.red += (normal.red - between.red) / 2;
    between.green += (normal.green - between.green) / 2;
    between.blue += (normal.blue - between.blue) / 2;
    paint.Background(between);
    // The same offsets as a setting's name, so headings line up with the names below them.
    paint.Item(TBUIUntranslated(PMString(category->fCategory)), Whole(r.Left() + 10) + 20, Whole(r.Top() + 14),
               category->HasChanges() != 0);
    paint.BottomRule();
}
