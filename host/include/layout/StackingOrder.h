#pragma once
// The stacking order of page items: which of two is drawn first, so lies behind the other.
// On one spread the item met first in a walk from the spread in child order (an item comes
// before what it holds); on two spreads of one document, the spreads in the order of the
// document's spread list, then its master spread list, then any other tree by its UID.

#include "base/BaseTypes.h"

class IHierarchy;

namespace StackingOrder {
// False for an item and itself, for null, and for items of two databases: every pair of
// one database is ordered one way, so the test sorts (a strict weak order).
bool16 IsBehind(const IHierarchy* item, const IHierarchy* other);
}  // namespace StackingOrder
