/*
 * Labels a text frame with the name of the rule set applied to its story, white on black in the
 * bottom-right corner. GetRuleSetName follows the frame to its story, and an empty result switches
 * off both the drawing and the enlarged bounds. GetLabelBounds places the label for both the
 * painting and the bounds reported to the host.
 */
#include "TBUIFormattingRulesStoryAdornment.h"

#include "ITBAppliedRuleSet.h"
#include "TBID.h"
#include "TBUIID.h"
#include "drawing/GraphicsData.h"
#include "drawing/IGraphicsPort.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesStoryAdornment, kTBUIFormattingRulesStoryAdornmentImpl)

namespace {

// Looked up once: the interface font does not change while the application runs.
const PMString& RuleStoryFontName()
{
    // Shared by all adornments of this kind. An empty name is not kept as final: the lookup is
    // repeated on the next call.
    static PMString name;
    if (name.empty()) name = TBUIAdornmentLabel::InterfaceFontName();
    return name;
}

}  // namespace

PMString TBUIFormattingRulesStoryAdornment::GetRuleSetName(IPMUnknown* shape)
{
    InterfacePtr<IGraphicFrameData> frame(shape, IID_IGRAPHICFRAMEDATA);
    // A frame without text content has no story to ask. Each further missing link, from text frame
    // to rule set, likewise ends in an empty name.
    if (!frame || !frame->GetTextContentUID().IsValid()) return PMString();
    InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(shape), frame->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITBAppliedRuleSet> ruleSet(text ? text->GetTextModelRef() : UIDRef(), IID_ITBAPPLIEDRULESET);
    return ruleSet ? PMString(ruleSet->GetRuleSetName()) : PMString();
}

PMRect TBUIFormattingRulesStoryAdornment::GetLabelBounds(IPMUnknown* shape)
{
    const PMString text = GetRuleSetName(shape);
    InterfaceFontInfo font;
    PMRect box;
    if (text.empty() || !GetFont(RuleStoryFontName(), font) || !GetFrameBox(shape, box)) return PMRect(0, 0, 0, 0);
    const Measure measure = MeasureText(font, text);
    // The label lies inside the frame, with 2 units of margin on each side of the text. A name 60
    // wide and 12 high in a frame ending at (200, 300) gives left 136 and top 288.
    return PMRect(box.Right() - (measure.fWidth + 4), box.Bottom() - measure.Height(), box.Right(), box.Bottom());
}

PMRect TBUIFormattingRulesStoryAdornment::GetPaintedAdornmentBounds(IPMUnknown* shape, int32, const PMRect& itemBounds,
                                                                    const PMMatrix& innerToView)
{
    if (GetRuleSetName(shape).empty()) return itemBounds;
    // itemBounds is in view coordinates but the label is in inner ones, so the bounds are brought
    // back before the two are joined. Invert works in place, hence the copy.
    PMMatrix toInner = innerToView;
    toInner.Invert();
    PMRect bounds = toInner.Transform(itemBounds);
    const PMRect label = GetLabelBounds(shape);
    // The union matters when the name is wider than the frame: the label then reaches out past the
    // left edge.
    bounds = PMRect(std::min(bounds.Left(), label.Left()), std::min(bounds.Top(), label.Top()),
                    std::max(bounds.Right(), label.Right()), std::max(bounds.Bottom(), label.Bottom()));
    return innerToView.Transform(bounds);
}

void TBUIFormattingRulesStoryAdornment::DrawAdornment(IPMUnknown* shape, int32, GraphicsData* graphics,
                                                      int32 drawFlags)
{
    if (!(drawFlags & kDrawScreenExtras) || (drawFlags & (kDrawForPrint | kDrawProxy)) || !shape || !graphics) return;
    const PMString text = GetRuleSetName(shape);
    IGraphicsPort* port = graphics->GetGraphicsPort();
    InterfaceFontInfo font;
    // All reasons to give up are tested before gsave, so a saved state is always restored.
    if (text.empty() || !port || !GetFont(RuleStoryFontName(), font)) return;
    port->gsave();
    int32 mode = 3;
    ExchangeLabelMode(graphics, mode);
    port->selectfont(font.fName, font.fSize);
    const PMRect label = GetLabelBounds(shape);
    // The background must be filled before the colour turns white, or the text would vanish into
    // it.
    SetColour(port, 0, 0, 0);
    port->newpath();
    port->rectpath(label.Left(), label.Top(), label.Width(), label.Height());
    port->fill();
    SetColour(port, 1, 1, 1);
    port->show(label.Left() + 2, label.Top() + MeasureText(font, text).fAscent, text);
    // Comes after the text and before grestore, closing the pair opened with the same `mode`.
    ExchangeLabelMode(graphics, mode);
    port->grestore();
}
