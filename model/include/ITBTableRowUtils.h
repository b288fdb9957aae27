#pragma once
// Opening and closing the fields of a record row of a panel table, for code that reads the
// table's rows through their shared classes but cannot make them: the user-interface
// plug-in. An opened field's rows of cells or pictures follow the record in component
// rows; the record's row becomes an expanded record row for as long as a field is open.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBRecord;
class ITBTabularData;
class ITBProject;
class ITBTableController;
class TBTableRow;

class ITBTableRowUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEROWUTILS;

    // Opens `field` of the record row `row` of `table`, with the component rows of every
    // field open in it shown again under it. Answers the row that now stands in `row`'s
    // place (borrowed), for `row` itself may be gone: a plain record row is replaced by an
    // expanded one. Nil, with the reason in `message`, when the row is not a record row of
    // the table or the field has no table to show; the row then keeps the fields it had open.
    virtual TBTableRow* OpenField(ITBTableController* table, TBTableRow* row, ITBProject* project, ITBField* field,
                                  PMString& message) = 0;
    // Closes the field named `name`; the last one closed replaces the row by a plain record
    // row with the same selection, so `row` may be gone afterwards. Nothing for a row that
    // does not show the field.
    virtual void CloseField(ITBTableController* table, TBTableRow* row, const PMString& name) = 0;
    virtual bool16 IsFieldOpen(const TBTableRow* row, const PMString& name) const = 0;
    // Appends to `table` one component row per row of `data` (the table of the field named
    // `fieldName` of `record`), all of them showing one component of that table, `rowHeight`
    // high, that starts at the width `leftPosition` points to. Answers the number appended:
    // 0 for a table without rows.
    virtual int32 AppendTabularRows(ITBTableController* table, ITBRecord* record, const PMString& fieldName,
                                    ITBTabularData* data, int32 rowHeight, int32* leftPosition) = 0;
};
