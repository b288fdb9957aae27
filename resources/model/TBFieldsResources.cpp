// The messages of fields: a group path that names a field the record does not have.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddFieldsResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBFieldNotFoundErrKey", "The field \"~1\" was not found."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBFieldNotFoundErr, "0x53500kTBFieldNotFoundErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddFieldsResources)
