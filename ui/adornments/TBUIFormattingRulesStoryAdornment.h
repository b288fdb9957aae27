#pragma once
// A text frame whose story has a rule set applied shows, on screen, the rule set's name in
// white on a black tag inside its bottom-right corner, whatever the rule label display says.

#include "TBUIAdornmentLabel.h"

class TBUIFormattingRulesStoryAdornment : public TBUIAdornmentLabel {
public:
    explicit TBUIFormattingRulesStoryAdornment(IPMUnknown* boss) : TBUIAdornmentLabel(boss) {}

    void DrawAdornment(IPMUnknown* shape, int32 drawOrder, GraphicsData* graphics, int32 drawFlags) override;
    PMRect GetPaintedAdornmentBounds(IPMUnknown* shape, int32 drawOrder, const PMRect& itemBounds,
                                     const PMMatrix& innerToView) override;
    // The label in the item's inner coordinates; (0, 0, 0, 0) without a rule set name, a font
    // or a frame box.
    virtual PMRect GetLabelBounds(IPMUnknown* shape);
    // The name of the rule set applied to the frame's story; empty for anything else.
    static PMString GetRuleSetName(IPMUnknown* shape);
};
