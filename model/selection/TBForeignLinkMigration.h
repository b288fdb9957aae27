#pragma once
// The adoption of the other vendor's catalogue links as the stateless service on the utility
// boss (ITBForeignLinkMigration), for the project's adoption of fields. The work is
// TBMigrateDidizEdoruriLinks's.

#include "ITBForeignLinkMigration.h"
#include "objectmodel/CPMUnknown.h"

class TBForeignLinkMigration : public CPMUnknown<ITBForeignLinkMigration> {
public:
    explicit TBForeignLinkMigration(IPMUnknown* boss) : CPMUnknown<ITBForeignLinkMigration>(boss) {}

    void MigrateLinks(const UIDRef& document, const PMString& projectName, int16 allLayers) const override;
};
