#include "TBUIResources.h"

#include "TBUIID.h"

const PlugInResources& TBUIResources()
{
    static const PlugInResources resources{
        .fPluginID = kTBUIPluginID,
        .fName = "Tabrova Zodi UI",
        .fClasses = {},
        .fAddIns = {},
        .fStringTables = {},
        .fErrorStringTables = {},
    };
    return resources;
}
