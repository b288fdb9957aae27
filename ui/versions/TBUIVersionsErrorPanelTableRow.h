#pragma once
// A row of the versions panel's errors table: one container (frame) of a selected cell, the
// slot it was listed for and the buttons of its actions. The row holds the container for its
// whole life.

#include "TBTableRow.h"
#include "TBUIActionButtonVersion.h"
#include "base/PMString.h"

class ContainerData;

class TBUIVersionsErrorPanelTableRow : public TBTableRow {
public:
    TBUIVersionsErrorPanelTableRow(ContainerData* container, const PMString& slotName);
    ~TBUIVersionsErrorPanelTableRow() override;

    // The rows of the errors table are all of this class; nil for a row of another table.
    static TBUIVersionsErrorPanelTableRow* From(TBTableRow* row)
    {
        return dynamic_cast<TBUIVersionsErrorPanelTableRow*>(row);
    }

    ContainerData* GetContainer() const { return fContainer; }
    const PMString& GetSlotName() const { return fSlotName; }
    TBUIActionButtonVersionList& GetButtons() { return fButtons; }
    TBUIActionButtonVersion* GetPressedButton() const { return fButtons.GetPressedButton(); }

private:
    ContainerData* fContainer;
    TBUIActionButtonVersionList fButtons;
    PMString fSlotName;
};
