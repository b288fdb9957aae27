#pragma once
// One row of the rule information dialog's trait list: one trait of one of the record sets
// the placed rule's records were chosen by.

#include "TBTwistableTableRow.h"
#include "base/WideString.h"

class TBUIRecordTraitRow : public TBTwistableTableRow {
public:
    TBUIRecordTraitRow(bool16 lastInSet, int32 recordSetIndex, int32 traitType, const WideString& fieldName,
                       const WideString& value)
        : fLastInSet(lastInSet), fRecordSetIndex(recordSetIndex), fTraitType(traitType), fFieldName(fieldName),
          fValue(value)
    {
    }
    ~TBUIRecordTraitRow() override;

    // The row as the user reads it: "Record Key=" or the field name and "=", then the value;
    // "#UNKNOWN#" for a trait of another type.
    PMString GetText() const;

    bool16 fLastInSet = kFalse;
    int32 fRecordSetIndex = 0;
    int32 fTraitType = 0;
    WideString fFieldName;
    WideString fValue;
};
