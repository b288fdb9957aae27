#pragma once
// The table utilities that populating tables from tabular data needs: section row counts
// and the table's story. Sections grow by inserting rows at their end; rows cannot be
// deleted from host tables yet, so a section that would have to shrink fails visibly.

#include "base/BaseTypes.h"

class ITableModel;
class ITextModel;

class TBTableUtils {
public:
    // Make the section hold `rows` rows: 0, or the host's error code of the failed step
    // (kFailure for a section that would have to shrink). SetBodyRowCount also fails for a
    // table without body rows or a count of 0.
    static ErrorCode SetHeaderRowCount(ITableModel* table, int32 rows);
    static ErrorCode SetBodyRowCount(ITableModel* table, int32 rows);
    static ErrorCode SetFooterRowCount(ITableModel* table, int32 rows);
    // The story holding the table's cell text, one reference for the caller; nil when none.
    static ITextModel* QueryTextModel(ITableModel* table);
};
