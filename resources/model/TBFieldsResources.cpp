// The messages of fields: a group path that names a field the record does not have, and
// cleansing stopped before it grew a text beyond bounds.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddFieldsResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x53500kTBFieldNotFoundErrKey", "The field \"~1\" was not found."},
                        {"0x53500kTBCleansingTooLongKey",
                         "The cleansing of the field \"~1\" was stopped: it would make the text longer than ~2 "
                         "characters."},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBFieldNotFoundErr, "0x53500kTBFieldNotFoundErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddFieldsResources)
