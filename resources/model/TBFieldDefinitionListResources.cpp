// What a project carries for its field definitions (the list, the records the custom fields
// go into, the dynamic data and the definitions files), the free-standing record list that
// reads a file or a synchronisation, and the texts of the definitions files.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddFieldDefinitionListResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTBProjectBoss,
                         {{IID_ITBFIELDDEFINITIONLIST, kTBFieldDefinitionListImpl},
                          {IID_ITBRECORDLIST, kTBRecordListImpl},
                          {IID_ITBDYNAMICDATA, kTBDynamicDataImpl},
                          {IID_ITBPROJECTUTILS, kTBProjectUtilsImpl}}});
    r.fClasses.push_back(
        {kTBRecordListBoss,
         kInvalidClass,
         {{IID_ITBRECORDLIST, kTBRecordListImpl}, {IID_ITBFIELDDEFINITIONLIST, kTBFieldDefinitionListImpl}}});
    AddTBStrings(r, {{"0x53500kTBCircularDependencyTextKey", "Circular dependency: "},
                     {"0x53500kTBFieldDefinitionLoadErrorKey", "The field definitions file could not be loaded."},
                     {"0x53500kTBFieldDefinitionFileTooNewKey",
                      "The field definitions file was written by a newer version and cannot be read."}});
}

}  // namespace

TB_RESOURCE_PART(AddFieldDefinitionListResources)
