#pragma once
// The tip over the versions table: on a header row the part of the slot name under the
// pointer, on a version or the common layer row "name x slot"; nothing while a modal dialog
// is up or where no slot lies.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIVersionsPanelToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUIVersionsPanelToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& where) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
