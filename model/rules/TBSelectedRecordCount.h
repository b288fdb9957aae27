#pragma once
// The number of records a wrapper's selection stands for, counted as placed rules and
// record markers store it: group nodes are not records.

#include "ITBProductGroupWrapper.h"
#include "TBRecordSets.h"

#include <memory>

inline int32 TBSelectedRecordCount(ITBProductGroupWrapper* node)
{
    const std::unique_ptr<TBRecordSets> sets(node ? node->GetRecordSetsForSelection() : nullptr);
    return sets ? sets->GetNumberOfRecords() : 0;
}
