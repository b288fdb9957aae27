#pragma once
// Visiting the page items of a spread layer by layer: each top-level item of each spread layer
// the layer filter lets through, in layer order and child order, is handed to the item
// callback. The page layer's pages are not items; descendants of groups are not visited.

#include "base/BaseTypes.h"

#include <functional>

class IHierarchy;
class ISpread;
class ISpreadLayer;

namespace SpreadItemIteration {
// `item` answers false to stop. `skipLayer` answers true for a spread layer whose items are
// left out; without it every layer but the page layer is visited.
void IterateItems(ISpread* spread, const std::function<bool16(IHierarchy*)>& item,
                  const std::function<bool16(ISpreadLayer*)>& skipLayer = {});
}  // namespace SpreadItemIteration
