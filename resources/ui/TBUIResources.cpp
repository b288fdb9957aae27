#include "TBUIResources.h"

#include "TBID.h"
#include "TBUIID.h"

const PlugInResources& TBUIResources()
{
    static const PlugInResources resources{
        .fPluginID = kTBUIPluginID,
        .fName = "Tabrova Zodi UI",
        .fClasses = {},
        // Combined data sources are set up without asking anything.
        .fAddIns = {{kTBCombinedProjectBoss, {{IID_ITBUIDATAPROVIDER, kTBUICombinedDataProviderImpl}}}},
        .fStringTables = {},
        .fErrorStringTables = {},
    };
    return resources;
}
