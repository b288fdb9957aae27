#pragma once
// The tip of the cleansing options list table: by column, the option's kind, its find-what
// text behind its prefix, its change-to text, and on the selected row how to move it.

#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUICleansingOptionsPanelToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUICleansingOptionsPanelToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& mouseLocation) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
