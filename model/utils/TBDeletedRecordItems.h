#pragma once
// Finding the rule boxes whose fields of one data source all show records that are gone
// (missing or marked deleted), and deleting or only counting them.

#include "base/BaseTypes.h"

class PMString;
class UIDRef;

class TBDeletedRecordItems {
public:
    // Document spreads first, then master spreads. Adds to `count` (never resets it).
    static ErrorCode RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document,
                                                                  const PMString& dataSourceName, int32& count,
                                                                  bool16 countOnly);
    // The item, then what lies inside it unless the item itself was counted. 1 when the
    // item has no hierarchy.
    static ErrorCode RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(const UIDRef& item,
                                                                                const PMString& dataSourceName,
                                                                                int32& count, bool16 countOnly);
    // True when the item holds fields of the data source and all of them show gone records,
    // and (without `countOnly`) the item has been deleted. A failed deletion answers false.
    static bool16 DeletePageItemIfNecessary(const UIDRef& item, const PMString& dataSourceName, bool16 countOnly);
};
