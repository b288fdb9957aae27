#pragma once
// The tip of a data source panel's table: over a column header the field's notes (or its
// name), over a cell what the cell holds, whole where the column cuts it (up to 1,024
// characters), the size of a tabular field, a group's display field, a tabular cell's text
// or a component's own tip; over an image cell no text but the preview balloon of its
// images. The user's tip setting decides: 1 contents, 2 previews, 0 nothing at all.
// Nothing is kept between two questions.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIToolTip : public CPMUnknown<ITip> {
public:
    // A tip longer than this is cut to it, "..." after.
    static constexpr int32 kLongestTip = 1024;

    explicit TBUIToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    // `where` in the control's window coordinates, as the host asks.
    PMString GetTipText(const PMPoint& where) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}

    static PMString LimitTipText(const PMString& text);
};
