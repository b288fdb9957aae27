#pragma once
// The tip of the record panel's table: over the name column the field's full name, over
// the value its whole formatted content (not cut as the row shows it), over a tabular
// field's cell that cell's text; nothing between cells or below the rows.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIRecordPanelToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUIRecordPanelToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    // `where` in the control's window coordinates, as the host asks.
    PMString GetTipText(const PMPoint& where) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
