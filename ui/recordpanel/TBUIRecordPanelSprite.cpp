/*
 * Paints a small label with the match position in the lower right corner of the record table. The
 * match numbers are fixed when the sprite is made, so ShowCurrentHit makes a new one for each hit.
 * Draw takes the frame afresh, gets the wording from GetText and sizes the box to it.
 */
#include "TBUIRecordPanelSprite.h"

#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "session/ISession.h"
#include "ui/IWidgetParent.h"

#include <string>

TBUIRecordPanelSprite::TBUIRecordPanelSprite(IControlView* view, const PMRect& frame, ITBTableController* table,
                                             IPMUnknown* reference, int32 currentMatch, int32 matchCount)
    : fView(view),
      fFrame(frame),
      fTableController(table),
      fReference(reference),
      fCurrentMatch(currentMatch),
      fMatchCount(matchCount)
{
}

RectRegion* TBUIRecordPanelSprite::QueryUpdateRegion() const
{
    // The region covers the whole view, since the label's width is known only once Draw has
    // measured the text.
    return fView ? new RectRegion(fView->GetBBox()) : new RectRegion();
}

PMString TBUIRecordPanelSprite::GetText() const
{
    PMString text;
    // The match index starts at 0, so index 2 of 5 fills in the numbers 3 and 5. A single match or
    // none has its own text without numbers.
    if (fMatchCount >= 2) {
        text = PMString("0x53500kTBRecordPanelNOfNMatchesKey");
        text.Translate();
        StringUtils::ReplaceStringParameters(
            &text, PMString(std::to_string(fCurrentMatch + 1), PMString::kDontTranslateDuringCall),
            PMString(std::to_string(fMatchCount), PMString::kDontTranslateDuringCall));
    } else {
        text = PMString(fMatchCount == 1 ? "0x53500kTBRecordPanelOneMatchKey" : "0x53500kTBRecordPanelNoMatchesKey");
        text.Translate();
    }
    text.SetTranslatable(kFalse);
    return text;
}

void TBUIRecordPanelSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    if (!port || !context || !fView) return;
    InterfacePtr<IWidgetParent> parent(fView, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> holder(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW))
                                             : nullptr);
    InterfacePtr<ITBUIInterfaceColors> colours(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    if (!holder || !colours || !fonts) return;
    // The port draws in window coordinates.
    fFrame = fView->GetBBox();
    const PMString text = GetText();
    const PMReal width = fonts->MeasureString(context, text, fonts->GetFont());
    // The box is 10 wider than the text and 15 high. With a text width of 80 and a corner at 300,
    // 200 it runs from 210, 185, and the text starts at 215 on baseline 197.
    const PMRect box(fFrame.Right() - width - 10, fFrame.Bottom() - 15, fFrame.Right(), fFrame.Bottom());
    constexpr int32 kSelectedTextColour = 17;
    constexpr int32 kListTextColour = 55;
    // Saving and restoring the port keeps the opacity and fill colour from reaching later drawing.
    port->gsave();
    port->setopacity(1.0);
    const RealAGMColor& highlight = colours->GetColor(15);
    port->setrgbcolor(highlight.red, highlight.green, highlight.blue);
    port->fillrect(box.Left(), box.Top(), box.Width(), box.Height());
    port->grestore();
    StringUtils::PMDrawString(context, PMPoint(box.Left() + 5, box.Top() + 12), text, fonts->GetFont(),
                              colours->IsDarkInterface() ? kSelectedTextColour : kListTextColour);
}
