#pragma once
// A row of the join conditions table: one node of a relationship's join condition tree (the
// where root, an and/or group or a comparison) with its depth, position and child count, and
// the text the table's renderer last drew for it. Also the comparison operators' vocabulary:
// their codes, the string keys that show them, and which field types take the text ones.

#include "TBTableRow.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

class TBUIExternalDataLinksPanelTableRow : public TBTableRow {
public:
    TBUIExternalDataLinksPanelTableRow();
    ~TBUIExternalDataLinksPanelTableRow() override;

    // The key of `code`; a code without one gives the equal key. Untranslated.
    static PMString GetOperatorKey(int32 code);
    // The code of `key` (any case); 5 (equal) for a string that is no operator's key.
    static int32 GetOperatorCode(const PMString& key);
    // False only for numeric and date-time fields, which take the comparison operators.
    static bool16 IsTextFieldType(int32 fieldType);

    PMString fRowText;
    bool16 fHasChildren = kFalse;
    int32 fLevel = 0;
    int32 fNodeType = 2;
    int32 fRightKind = 1;
    int32 fOperator = 5;
    PMString fLeftField;
    PMString fRightSide;
    int32 fRowNumber = 0;
    int32 fConditionID = 0;
    int32 fParentID = 0;
    int32 fChildCount = 0;
    int32 fJoinType = 0;
};
