#pragma once
// Which tabular field markers an update touches: a data source and field, and optionally
// the two identifiers of the field's TABLESTR command (empty: any).

#include "base/PMString.h"

struct TBTabularFieldUpdateCriteria {
    PMString fDataSourceName;
    PMString fFieldName;
    PMString fSecondIdentifier;
    PMString fFirstIdentifier;
};
