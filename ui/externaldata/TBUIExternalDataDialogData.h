#pragma once
// What the combined data source dialogs pass between them about the member data sources: a
// member's name with its field and key prefixes (both as stored, ending in "."). Lists of it
// travel as the named values "allDS" and "hierarchy", one shared list each.

#include "base/K2Vector.h"
#include "base/PMString.h"

struct TBUIExternalDataDialogData {
    struct ExternalDataSourceData {
        PMString fName;
        PMString fFieldPrefix;
        PMString fKeyPrefix;
    };
    using ExternalDataSourceList = K2Vector<ExternalDataSourceData>;
};
