#pragma once
// The tool tip of the combined data source dialog's data sources table: the full name, key
// prefix or field prefix (as stored) of the member under the pointer; nothing over the
// header row, the synchronisation column or a column boundary.

#include "TBUIID.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/ITip.h"

class TBUIExternalDataPanelToolTip : public CPMUnknown<ITip> {
public:
    explicit TBUIExternalDataPanelToolTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& mouseLocation) override;
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};
