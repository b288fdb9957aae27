#pragma once
// A page item placed from a formatting rule shows, on screen, a grey tag under its
// bottom-right corner: the rule's name, a padlock when the rule is locked, and a status box
// (green up to date, orange unknown, red out of date, yellow without record sets). The
// document's rule label display hides it.

#include "TBUIAdornmentLabel.h"

class TBUIFormattingRulesPageItemAdornment : public TBUIAdornmentLabel {
public:
    explicit TBUIFormattingRulesPageItemAdornment(IPMUnknown* boss) : TBUIAdornmentLabel(boss) {}

    void DrawAdornment(IPMUnknown* shape, int32 drawOrder, GraphicsData* graphics, int32 drawFlags) override;
    PMRect GetPaintedAdornmentBounds(IPMUnknown* shape, int32 drawOrder, const PMRect& itemBounds,
                                     const PMMatrix& innerToView) override;
    // The label in the item's inner coordinates; (0, 0, 0, 0) without a font or frame box.
    virtual PMRect GetLabelBounds(IPMUnknown* shape);

    struct StatusColour {
        double fRed, fGreen, fBlue;
        bool operator==(const StatusColour&) const = default;
    };
    // The status box's colour for an item with record sets and rule status `status`.
    static StatusColour GetStatusColour(bool hasRecordSets, int32 status);
};
