// What the document update, the write-back and the content-creation rebuild reach through
// host objects: the wrapper factory on every project, the record list they gather records
// in, the name of an update's undo step, and the warning shown when a key field was edited
// in the document.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddDocumentUpdateResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTBProjectBoss, {{IID_ITBPRODUCTGROUPWRAPPERFACTORY, kTBProductGroupWrapperFactoryImpl}}});
    r.fClasses.push_back({kTBRecordListObjectBoss, kInvalidClass,
                          {{IID_ITBRECORDLIST, kTBRecordListImpl},
                           {IID_ITBRECORDLISTORGANIZER, kTBRecordListOrganizerImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBUpdateDocumentMenuNameKey", "Update Document"},
                        {"0x53500kTBWarnAttemptedKeyUpdate",
                         "A key field was changed in the document. Key fields are not written back to the data "
                         "source."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddDocumentUpdateResources)
