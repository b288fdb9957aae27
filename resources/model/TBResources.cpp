#include "TBResources.h"

#include "TBID.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

const PlugInResources& TBResources()
{
    static const PlugInResources resources{
        .fPluginID = kTBPluginID,
        .fName = "Tabrova Zodi",
        .fClasses =
            {
                // The field-marker text attribute.
                {kTBTagBoundsAttrBoss, kInvalidClass, {{IID_ITBTAGBOUNDSATTRDATA, kTBTagBoundsAttrDataImpl}}},
                // The plug-in's error codes for the host's error strings.
                {kTBErrorStringServiceBoss,
                 kInvalidClass,
                 {{IID_IK2SERVICEPROVIDER, kErrorStringServiceProviderImpl},
                  {IID_IERRORSTRINGSERVICE, kTBErrorStringServiceImpl}}},
            },
        .fAddIns =
            {
                {kUtilsBoss, {{IID_ITBERRORUTILS, kTBErrorUtilsImpl}}},
            },
        .fStringTables = {TBEnglishStrings()},
        .fErrorStringTables = {TBErrorStringTable()},
    };
    return resources;
}
