#pragma once
// The last body row a table was told of: the table insertion utility tells each table it
// makes where its body ends. Kept with the table (journaled, saved, dumped) as told; later
// row changes do not move it, and the composer works every row out from the text without it.

#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableLastBodyRow : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELASTBODYROW;

    // -1 until the table is told.
    virtual int32 Get() const = 0;
    // kFalse, keeping what was told before, for a row that is not a body row of the table.
    virtual bool16 Set(int32 row) = 0;
};
