// What a matrix table's label says wrongly.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddMatrixTableResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBMatrixElementMissingErrKey",
                         "The matrix table's label has no \"~1\" element: it needs both \"rows\" and \"columns\"."},
                        {"0x53500kTBMatrixSortDirectionErrKey",
                         "The sort direction \"~1\" is neither \"ascending\" nor \"descending\"."},
                        {"0x53500kTBMatrixFieldEmptyErrKey", "The matrix table's \"~1\" names no field."},
                        {"0x53500kTBMatrixNoBodyColumnErrKey",
                         "The matrix table's ~1 header columns leave no column for the values."},
                        {"0x53500kTBMatrixResizeColumnErrKey",
                         "The resizing rule's column \"~1\" starts before the first column: columns count from 1."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBMatrixElementMissingErr, "0x53500kTBMatrixElementMissingErrKey"});
        table.fEntries.push_back({kTBMatrixSortDirectionErr, "0x53500kTBMatrixSortDirectionErrKey"});
        table.fEntries.push_back({kTBMatrixFieldEmptyErr, "0x53500kTBMatrixFieldEmptyErrKey"});
        table.fEntries.push_back({kTBMatrixNoBodyColumnErr, "0x53500kTBMatrixNoBodyColumnErrKey"});
        table.fEntries.push_back({kTBMatrixResizeColumnErr, "0x53500kTBMatrixResizeColumnErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddMatrixTableResources)
