// The object libraries module's classes.

#include "libraries/LibrariesIDs.h"

#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

const PlugInResources& LibrariesResources()
{
    // The table is built on the first call and the same object is returned afterwards, so the
    // reference stays valid for later callers.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host libraries";
        // The library, its assets and its data sit on one boss: the collection and data
        // implementations reach the library by querying their own object for IID_ILIBRARY.
        r.fClasses = {
            {kLibraryServiceBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kLibraryServiceProviderImpl}, {IID_ILIBRARYSERVICE, kLibraryServiceImpl}}},
            {kLibraryBoss,
             kInvalidClass,
             {{IID_ILIBRARY, kLibraryImpl},
              {IID_ILIBRARYASSETCOLLECTION, kLibraryAssetCollectionImpl},
              {IID_ILIBRARYDATA, kLibraryDataImpl}}},
            {kLibraryAssetBoss, kInvalidClass, {{IID_ILIBRARYASSET, kLibraryAssetImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The variable exists for its initializer, which adds the table during static initialization.
[[maybe_unused]] static const bool gLibrariesResourcesAdded = AddHostResources(&LibrariesResources);
