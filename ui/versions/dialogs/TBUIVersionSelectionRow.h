#pragma once
// A row of the version selection dialog's table: a version's name and layer colour; the row's
// selected flag is its tick.

#include "TBTableRow.h"
#include "base/PMString.h"
#include "drawing/IInterfaceColors.h"

class TBUIVersionSelectionRow : public TBTableRow {
public:
    TBUIVersionSelectionRow(const PMString& name, const RealAGMColor& colour) : fName(name), fColour(colour) {}
    ~TBUIVersionSelectionRow() override = default;

    static TBUIVersionSelectionRow* From(TBTableRow* row) { return dynamic_cast<TBUIVersionSelectionRow*>(row); }

    const PMString& GetName() const { return fName; }
    const RealAGMColor& GetColour() const { return fColour; }

private:
    PMString fName;
    RealAGMColor fColour;
};
