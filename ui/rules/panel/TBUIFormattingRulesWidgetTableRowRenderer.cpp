/*
 * Paints one table row per DrawRow call, in layers that depend on their order: ground, text,
 * bottom line, then icons. The row's kind sets the indent and the icons, its selected flag the
 * ground, the font weight and the text colour. Colours and fonts come from the session, and
 * without them the row is not drawn. Nothing is kept between calls, and the port's graphics state
 * is restored after each row.
 */
#include "TBUIFormattingRulesWidgetTableRowRenderer.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesWidgetTableRowRenderer, kTBUIFormattingRulesWidgetTableRowRendererImpl)

namespace {

// These four are indices for ITBUIInterfaceColors::GetColor, not colour values.
constexpr int32 kRulesRowGround = 0;
constexpr int32 kRulesRowLine = 2;
constexpr int32 kRulesRowLastLine = 3;
constexpr int32 kRulesRowSelectedGround = 13;
constexpr RsrcID kRulesRowFunctionIcon{20154};
constexpr PluginID kRulesRowHostIconsPlugIn{0x8c01};
constexpr RsrcID kRulesRowSnippetIcon{400};
constexpr PluginID kRulesRowTwistyPlugIn{0x16401};
constexpr RsrcID kRulesRowTwistyCollapsed{259};
constexpr RsrcID kRulesRowTwistyExpanded{260};
constexpr PluginID kRulesRowFolderPlugIn{0x2101};
constexpr RsrcID kRulesRowFolderIcon{8571};

void RulesRowSetColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

void RulesRowIcon(IGraphicsContext* context, PluginID plugIn, RsrcID id, const PMReal& x, const PMReal& y)
{
    if (!context) return;
    // The icon is loaded anew for each draw and fitted into a 16 by 16 square whose top left
    // corner is the given point.
    PNGIcon icon;
    icon.LoadIcon(plugIn, id, kTrue, kFalse);
    icon.Draw(context->GetViewPort(), PMRect(x, y, x + 16, y + 16), kFalse);
}

// Pairs gsave with grestore on every way out of DrawRow, including the early return for rule sets.
// The port must not be nil, which DrawRow checks before making the scope.
class RulesRowStateScope {
public:
    explicit RulesRowStateScope(IGraphicsPort* port) : fPort(port) { fPort->gsave(); }
    ~RulesRowStateScope() { fPort->grestore(); }
    RulesRowStateScope(const RulesRowStateScope&) = delete;
    RulesRowStateScope& operator=(const RulesRowStateScope&) = delete;

private:
    IGraphicsPort* fPort;
};

}  // namespace

void TBUIFormattingRulesWidgetTableRowRenderer::DrawRow(TBTableRow* tableRow, ITBTableController*, int32, int32,
                                                         int32, PMRect* rowRect, IGraphicsPort* port,
                                                         IGraphicsContext* context, const RectRegion*)
{
    auto* row = TBUIFormattingRulesGenericRow::From(tableRow);
    if (!row || !rowRect || !port) return;
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!colours || !fonts) return;
    const RulesRowStateScope state(port);
    const PMReal x = rowRect->Left();
    const PMReal y = rowRect->Top();
    const PMReal w = rowRect->Width();
    const PMReal h = rowRect->Height();
    const bool selected = row->IsSelected() != 0;

    // The selected row's font is the row font in bold.
    InterfaceFontInfo font = fonts->GetFont();
    if (selected) font.fStyle |= InterfaceFontInfo::kBold;
    port->setopacity(1.0);
    RulesRowSetColour(port, colours->GetColor(selected ? kRulesRowSelectedGround : kRulesRowGround));
    // The fill starts half a unit down because the row above strokes its line, one unit wide,
    // centred on this row's top edge; filling from y would paint over the lower half of that line.
    port->fillrect(x + 1, y + 0.5, w - 1, h - 0.5);

    const int32 kind = row->fRowKind;
    // Text begins 8 units after the row's last icon. With x = 0 a rule's icon spans 5 to 21 and
    // its text starts at 29, a set's folder spans 25 to 41 with text at 49, and a rule inside a
    // set has its icon at 40 to 56 with text at 64.
    const PMReal textX = x + 4 + (kind == TBUIFormattingRulesGenericRow::kRuleRow      ? 25
                                  : kind == TBUIFormattingRulesGenericRow::kRuleSetRow ? 45
                                                                                       : 60);
    PMString text(row->fName);
    // The name is data, not a string key, so it must be shown as it stands.
    text.SetTranslatable(kFalse);
    // Without a graphics context the row still gets its ground and line, but no text and no icons.
    if (context) {
        StringUtils::PMEllipsizeString(context, w - 8, text, font, nullptr, kFalse);
        StringUtils::PMDrawString(context, PMPoint(textX, y + h - 6), text, font,
                                  selected ? colours->GetHighlightedTextColorID() : colours->GetTextColorID());
    }

    // Drawn after the ground, which reaches down to y + h and would otherwise cover the upper half
    // of the line.
    RulesRowSetColour(port, colours->GetColor(row->fIsLastRow ? kRulesRowLastLine : kRulesRowLine));
    port->setlinewidth(1.0);
    port->newpath();
    port->moveto(x, y + h);
    port->lineto(x + w, y + h);
    port->stroke();

    if (kind == TBUIFormattingRulesGenericRow::kRuleSetRow) {
        const bool expanded = static_cast<TBUIFormattingRulesRuleSetRow*>(row)->fExpanded != 0;
        RulesRowIcon(context, kRulesRowTwistyPlugIn, expanded ? kRulesRowTwistyExpanded : kRulesRowTwistyCollapsed,
                     x + 5, y + 3);
        RulesRowIcon(context, kRulesRowFolderPlugIn, kRulesRowFolderIcon, x + 25, y + 3);
        return;
    }
    // Type 2 takes the plug-in's own icon. Any other type takes the snippet icon, including the 0
    // that ToggleRuleSet gives a name without a rule.
    const bool function = static_cast<TBUIFormattingRulesRuleRow*>(row)->fRuleType == 2;
    RulesRowIcon(context, function ? kTBUIPluginID : kRulesRowHostIconsPlugIn,
                 function ? kRulesRowFunctionIcon : kRulesRowSnippetIcon,
                 kind == TBUIFormattingRulesGenericRow::kRuleRow ? x + 5 : x + 40, y + 3);
}
