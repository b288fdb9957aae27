// What a data source view needs beyond its options: its lock state, the panel state kept
// across loading a preset, the file its panel was saved to, the host's streaming of its
// data, the wrapper factory over its panel, the command that stores it on page items, and
// the texts of its questions and of the filters made from a field's values.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddDSVLifecycleResources(PlugInResources& r)
{
    r.fAddIns.push_back({kTBDSVBoss,
                         {{IID_ITBDSVLOCKSTATE, kTBDSVLockStateImpl},
                          {IID_ITBDSVCONFIGURATIONVIEWCACHE, kTBDSVConfigurationViewCacheImpl},
                          {IID_IFILEDATA, kPersistFileDataImpl},
                          {IID_IOBJECTSTREAMING, kObjectStreamingImpl},
                          {IID_ITBPRODUCTGROUPWRAPPERFACTORY, kTBProductGroupWrapperFactoryImpl}}});
    r.fClasses.push_back({kTBSetDSVPIDataCmdBoss,
                          kInvalidClass,
                          {{IID_ICOMMAND, kTBSetDSVPIDataImpl}, {IID_IPOINTERDATA, kPointerDataImpl}}});
    AddTBStrings(r, {{"0x53500kTBPopupMenuNameKey", "Data Source Panel"},
                     {"0x53500kTBOneFilterCreatedKey", " filter was made."},
                     {"0x53500kTBWriteBackNotSavedKey",
                      "The data taken from the document could not be saved to the data source."},
                     {"0x53500kTBMultipleFiltersCreatedKey", " filters were made."},
                     {"0x53500kTBRemoveOneSelectionStringKey", "Remove the selected record from this panel?"},
                     {"0x53500kTBRemoveMultipleSelectionStringKey", "Remove the ~1 selected records from this panel?"},
                     {"0x53500kTBConfirmPasteKey",
                      "The paste changes ~1 field(s) in ~2 record(s) and saves them at once: it cannot be undone. "
                      "Paste?"},
                     {"0x53500kTBPasteNotANumberKey",
                      "The text \"~1\" pasted into the numeric field \"~2\" is not a number: nothing was pasted."}});
}

}  // namespace

TB_RESOURCE_PART(AddDSVLifecycleResources)
