/*
 * Paints a list row straight from the tag it holds, so nothing about the tag is cached between
 * draws. DrawRow lays down the background first, then the square, the two texts and the bottom
 * rule, because a later fill would cover what is under it. InformationLine builds the second text
 * and needs no renderer object, only a tag.
 */
#include "TBUITextTagRowRenderer.h"

#include "ITBTextTag.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "TBUITextTagRow.h"
#include "TBUIUntranslated.h"
#include "drawing/IGraphicsContext.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUITextTagRowRenderer, kTBUITextTagRowRendererImpl)

namespace {

// Cuts towards zero, not to the nearest whole: 12.7 gives 12 and -12.7 gives -12.
int32 TextTagRowWhole(const PMReal& value)
{
    return static_cast<int32>(std::trunc(value.GetValue()));
}

PMString TextTagRowTranslated(const char* key)
{
    PMString text(key);
    text.Translate();
    return TBUIUntranslated(text);
}

void TextTagRowColour(IGraphicsPort* port, const RealAGMColor& colour)
{
    port->setrgbcolor(colour.red, colour.green, colour.blue);
}

}  // namespace

// A null tag gives an empty text. An action or target outside the handled values leaves its part
// empty, but the line is still built around it.
PMString TBUITextTagRowRenderer::InformationLine(const ITBTextTag* tag)
{
    if (!tag) return TBUIUntranslated(PMString());
    PMString action;
    switch (tag->GetAction()) {
    case 0: action = TextTagRowTranslated("0x53500kTBTagsDialogApplyTextKey"); break;
    case 1: action = TextTagRowTranslated("0x53500kTBTagsDialogApplyOverridesOfTextKey"); break;
    case 2: action = TextTagRowTranslated("0x53500kTBTagsDialogRemoveOverridesOfTextKey"); break;
    default: break;
    }
    PMString affects;
    if (tag->GetAffects() == 0) affects = TextTagRowTranslated("0x53500kTBTagsDialogCharacterTextKey");
    else if (tag->GetAffects() == 1) affects = TextTagRowTranslated("0x53500kTBTagsDialogParagraphTextKey");
    PMString line = TextTagRowTranslated("0x53500kTBTagsDialogTagInfoTextKey");
    // The three values go in as the first, second and third parameter of the translated line, so
    // their order here must match the string's placeholders.
    StringUtils::ReplaceStringParameters(&line, action, affects, TBUIUntranslated(tag->GetStylesheetName()));
    return TBUIUntranslated(line);
}

void TBUITextTagRowRenderer::DrawRow(TBTableRow* row, ITBTableController*, int32, int32, int32, PMRect* rowRect,
                                     IGraphicsPort* port, IGraphicsContext* context, const RectRegion*)
{
    auto* tagRow = dynamic_cast<TBUITextTagRow*>(row);
    if (!tagRow || !rowRect || !port) return;
    // The colours of the renderer's own boss win; the session's are the fallback. Without colours
    // or fonts the row is not drawn at all.
    InterfacePtr<ITBUIInterfaceColors> palette(this, IID_ITBUIINTERFACECOLORS);
    if (!palette) palette = InterfacePtr<ITBUIInterfaceColors>(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!palette || !fonts) return;
    const PMReal x = rowRect->Left();
    const PMReal y = rowRect->Top();
    const PMReal w = rowRect->Width();
    const PMReal h = rowRect->Height();

    TextTagRowColour(port, palette->GetColor(row->IsSelected() ? 13 : 0));
    // The fill leaves one unit free at the left: with x 0 and w 300.5 it runs from 1 to 300.
    port->fillrect(x + 1, y + 1, TextTagRowWhole(w) - 1, TextTagRowWhole(h));

    ITBTextTag* tag = tagRow->GetTag();
    const bool found = tag && tag->ValidateStylesheet();
    // A null tag counts as not found and so gets the red square.
    port->setrgbcolor(found ? 0 : 1, found ? 1 : 0, 0);
    port->fillrect(x + 5, y + 3, 10, 10);

    TextTagRowColour(port, palette->GetColor(3));
    const InterfaceFontInfo& font = fonts->GetFont();
    const int32 textColour = palette->GetTextColorID();
    const int32 left = TextTagRowWhole(x + 20);
    const int32 baseline = TextTagRowWhole(y + 12);
    PMString name = TBUIUntranslated(tag ? tag->GetTagName() : PMString());
    if (!name.IsEmpty()) {
        // The name is cut to 140 units and the information line starts 150 after it, which leaves
        // a gap of 10 between them.
        StringUtils::PMEllipsizeString(context, 140, name, font, nullptr, kFalse);
        StringUtils::PMDrawString(context, PMPoint(left, baseline), name, font, textColour);
    }
    StringUtils::PMDrawString(context, PMPoint(left + 150, baseline), InformationLine(tag), font, textColour);

    // The rule goes on last, along the row's bottom edge, so the background fill cannot hide it.
    TextTagRowColour(port, palette->GetColor(2));
    port->moveto(x, y + h);
    port->lineto(x + w, y + h);
    port->stroke();
}
