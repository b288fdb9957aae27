#pragma once
// Finding the rule boxes whose fields of one data source all show records that are gone
// (missing or marked deleted), and deleting or only counting them.

#include "base/BaseTypes.h"

#include <unordered_set>

class PMString;
class UIDRef;

class TBDeletedRecordItems {
public:
    // Document spreads first, then master spreads. Adds to `count` (never resets it).
    static ErrorCode RemovePageItemsThatContainOnlyDeletedRecords(const UIDRef& document,
                                                                  const PMString& dataSourceName, int32& count,
                                                                  bool16 countOnly);
    // The item, then what lies inside it unless the item itself was counted, each item passed
    // once over all the walks that share `walked`. True when an item came round again.
    static bool RemovePageItemsThatContainOnlyDeletedRecords_WalkHierarchy(const UIDRef& top,
                                                                           const PMString& dataSourceName,
                                                                           int32& count, bool16 countOnly,
                                                                           std::unordered_set<uint32>& walked);
    // True when the item holds fields of the data source and all of them show gone records,
    // and (without `countOnly`) the item has been deleted. A failed deletion answers false.
    static bool16 DeletePageItemIfNecessary(const UIDRef& item, const PMString& dataSourceName, bool16 countOnly);
};
