#pragma once
// Filling a table down, on the utility boss: the body below a block of template rows holding
// field specifiers becomes copies of those rows, each block filled with one product's
// content. The text and cell changes are host commands of the caller's sequence.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/TableTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBProductGroupWrapper;

class ITBTableFill : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEFILL;

    // The products are the wrapper's children, in order, one block of the template `rows`
    // (over `columns`) each, until the body or the children end. 0; 1 without a wrapper or
    // table, or when a row could not be cleared, copied or filled.
    virtual ErrorCode FillDown(ITableModel* table, const RowRange& rows, const ColRange& columns,
                               ITBProductGroupWrapper* wrapper) const = 0;
};
