/*
 * Puts the measurement system on the session boss and the unit settings on both workspace bosses,
 * through a table that is registered during static initialisation and built when GetResources is
 * first called.
 */
#include "services/ServicesSetup.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "services/ServicesIDs.h"
#include "session/SessionIDs.h"

namespace {

// Takes the function's address, so it does not depend on the table being built already.
[[maybe_unused]] const bool gResourcesAdded = AddHostResources(&ServicesSetup::GetResources);

}  // namespace

namespace ServicesSetup {

const PlugInResources& GetResources()
{
    static const PlugInResources resources{
        kHostPluginID,
        "Host services",
        {},
        {
            AddInDeclaration{kSessionBoss, {{IID_IMEASUREMENTSYSTEM, kMeasurementSystemImpl}}},
            AddInDeclaration{kWorkspaceBoss, {{IID_IUNITOFMEASURESETTINGS, kUnitOfMeasureSettingsImpl}}},
            AddInDeclaration{kDocWorkspaceBoss, {{IID_IUNITOFMEASURESETTINGS, kUnitOfMeasureSettingsImpl}}},
        },
        {},
        {},
    };
    return resources;
}

}  // namespace ServicesSetup
