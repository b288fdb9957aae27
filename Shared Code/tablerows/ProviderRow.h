#pragma once
// A dialog table's row of one record: the record's fields and the palette's background
// colours for a row, normal or placed.

#include "TBTableRow.h"

#include "ITBUIInterfaceColors.h"

class ITBField;
class ITBRecord;

class ProviderRow : public TBTableRow {
public:
    // Takes a reference on `record` (nil allowed) and has its regular fields' formatted
    // contents made, which the table shows.
    explicit ProviderRow(ITBRecord* record);
    ~ProviderRow() override;

    // Borrowed.
    ITBRecord* GetProduct() const { return fRecord; }
    ITBRecord* GetRowRecord() const override { return fRecord; }
    // The record's field at `index`; nil without a record or such a field.
    ITBField* GetField(int32 index) const;
    // Without the user-interface plug-in's palette: white, and a pale green for placed.
    static RealAGMColor GetNormalBackGroundColour();
    static RealAGMColor GetPlacedBackGroundColour();

private:
    ITBRecord* fRecord = nullptr;
};
