// The auto pickup settings every document keeps, the document check and the script-label
// geometry update on the utility boss, and the messages of the pickups.

#include "TBID.h"
#include "TBResourceParts.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddPickupResources(PlugInResources& r)
{
    r.fAddIns.push_back({kDocBoss, {{IID_ITBAUTOPICKUPDATA, kTBAutoPickupDataImpl}}});
    // A data source view keeps the patterns its auto pickup dialog last stored.
    r.fAddIns.push_back({kTBDSVBoss, {{IID_ITBAUTOPICKUPDATA, kTBAutoPickupDataImpl}}});
    r.fAddIns.push_back(
        {kUtilsBoss,
         {{IID_ITBSYNCWITHDOCUMENT, kTBSyncWithDocumentImpl}, {IID_ITBSCRIPTLABELUPDATE, kTBScriptLabelUpdateImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBPickupNoFieldNamesSpecifiedError",
                         "The regular expression names no field: give each field a named group, as in (?<Code>...)."},
                        {"0x53500kTBPickupMissingKeyFieldFromRegex",
                         "The regular expression has no group for a key field of the data source, nor a search field (SF:...)."},
                        {"0x53500kTBPickupInvalidRegexError",
                         "The regular expression cannot be used: ~1."},
                        {"0x53500kTBTableUpdateNoRecordsKey",
                         "The table was placed from no records: there are no features to update it from."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddPickupResources)
