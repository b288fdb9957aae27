#pragma once
// Local overrides of master items on document pages, for furniture, rules and versions
// that must write into page items of their own. None of these throws; false is failure.

#include "base/BaseTypes.h"
#include "base/UID.h"

class TBMasterOverrides {
public:
    // Makes sure every master item of `masterItems` has an override on `page`; `overrides`
    // runs parallel to `masterItems` (kInvalidUID where an item has none). Missing overrides
    // are made by one override command; a failed command leaves the global error code set.
    static bool16 OverrideItems(const UIDRef& page, UIDList masterItems, UIDList& overrides);
    static bool16 OverrideItem(const UIDRef& page, const UIDRef& masterItem, UIDRef& override);
    // Hides on `page` those master items it does not override yet. A failed command is
    // cleared from the global error code so that the caller's work goes on.
    static bool16 OverrideAndDeleteItems(const UIDRef& page, UIDList items);
};
