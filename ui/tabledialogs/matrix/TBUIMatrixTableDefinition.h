#pragma once
// A matrix table's definition as the matrix table dialog edits it: the "<matrixtable>" block
// of the table's script label, its table options and, for its rows and its columns, the field
// whose values make them with an optional sort level and group level. Read over the current
// values (Reset first); written afresh, so what the dialog does not edit is not kept.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/WideString.h"

struct TBUIMatrixTableLevel {
    enum : int32 { kNone = 0, kAscending = 1, kDescending = 2 };
    bool16 fEnabled = kFalse;
    WideString fField;
    int32 fDirection = kAscending;
};

struct TBUIMatrixTableAxis {
    WideString fField;
    TBUIMatrixTableLevel fSort;
    TBUIMatrixTableLevel fGroup;
};

class TBUIMatrixTableDefinition {
public:
    TBUIMatrixTableDefinition() { Reset(); }

    void Reset();
    // False when the block names a rows, columns, sort or group element without its "field":
    // what was read before it keeps its new value. Empty text reads nothing.
    bool16 ReadFromText(const PMString& text);
    // "<matrixtable></matrixtable>" when the document cannot be made.
    void WriteToText(PMString& text) const;

    int32 fHeaderColumns = 0;
    int32 fHeaderColumnsOnRight = 0;
    WideString fTableWidth;
    bool16 fHeaderColumnsFixedWidth = kFalse;
    bool16 fUseEmptyCellStyle = kFalse;
    WideString fEmptyCellStyle;
    WideString fEmptyCellContent;
    TBUIMatrixTableAxis fRows;
    TBUIMatrixTableAxis fColumns;
};
