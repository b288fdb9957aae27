// The last body row told to a table, beside its grid.

#include "tables/ITableLastBodyRow.h"
#include "tables/ITableModel.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Keeps one row number for a table, -1 until one is set, and takes a new one only if the table
// model on the same boss counts it among its body rows.
class TableLastBodyRow : public CPMUnknown<ITableLastBodyRow> {
public:
    explicit TableLastBodyRow(IPMUnknown* boss) : CPMUnknown<ITableLastBodyRow>(boss) {}

    int32 Get() const override { return fRow; }

    bool16 Set(int32 row) override
    {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        // Without a model the empty range refuses every row. A body of 5 rows from row 2 takes 2
        // to 6.
        const RowRange body = table ? table->GetBodyRows() : RowRange(0, 0);
        if (row < body.start || row >= body.start + body.count) return kFalse;
        // Setting the same row again succeeds without dirtying the object.
        if (row == fRow) return kTrue;
        PreDirty();
        fRow = row;
        return kTrue;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(fRow); }

private:
    int32 fRow = -1;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableLastBodyRow, kTableLastBodyRowImpl)
