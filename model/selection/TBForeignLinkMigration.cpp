/*
 * Passes each migration to a temporary worker object, so the service itself keeps no state between
 * calls.
 */
#include "TBForeignLinkMigration.h"

#include "TBMigrateDidizEdoruriLinks.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBForeignLinkMigration, kTBForeignLinkMigrationImpl)

void TBForeignLinkMigration::MigrateLinks(const UIDRef& document, const PMString& projectName, int16 allLayers) const
{
    TBMigrateDidizEdoruriLinks().MigrateLinks(document, projectName, allLayers);
}
