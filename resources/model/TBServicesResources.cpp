// The small services of the plug-in: base64, build information and metrics on the utility
// boss; the object registry and the security settings on the session; and the text with
// which a data source whose key no longer matches is reported.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/SessionIDs.h"

namespace {

void AddServicesResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss,
                         {{IID_ITBBASE64UTILS, kTBBase64UtilsImpl},
                          {IID_ITBBUILDINFO, kTBBuildInfoImpl},
                          {IID_ITBMETRICS, kTBMetricsImpl},
                          {IID_ITBTABLEATTRIBUTEUTILS, kTBTableAttributeUtilsImpl},
                          {IID_ITBTABLEUTILS, kTBTableUtilsImpl},
                          {IID_ITBVERTICALTABLEMERGE, kTBVerticalTableMergeImpl}}});
    r.fAddIns.push_back(
        {kSessionBoss,
         {{IID_ITBOBJECTREGISTRY, kTBObjectRegistryImpl}, {IID_ITBSECURITYSETTINGS, kTBSecuritySettingImpl}}});
    // The list data (kTBWStringListDataImpl, kTBIntListDataImpl) is carried by the bosses of
    // the commands that need it, declared with those commands.

    AddTBStrings(r, {
                        {"0x53500kTBDataSourceKeyMismatchKey",
                         "The data source \"~1\" cannot be opened: its files are obfuscated with a key taken from its "
                         "SuppressedUI.xml, and that file has been changed or replaced since they were written. "
                         "Restore the SuppressedUI.xml they were written with. (This obfuscation keeps casual eyes "
                         "out; it does not protect the data from anyone who has the data source folder.)"},
                    });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBDataSourceKeyMismatchErr, "0x53500kTBDataSourceKeyMismatchKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddServicesResources)
