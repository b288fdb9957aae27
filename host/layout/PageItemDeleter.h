#pragma once
// Deleting page items with everything inside them, for the commands that delete (inside
// their Do, so every change is journaled). Internal to the layout module.

#include "base/UID.h"

namespace PageItemDeleter {
// The listed objects that do not lie inside another listed object, in list order, each once.
UIDList GetTopMost(const UIDList& items);
// Every object of the items' trees, each item before what lies inside it.
UIDList GetSubtrees(const UIDList& topMost);
// Deletes the items (of GetTopMost) and everything inside them: the content modules let go
// of what the objects hold (PageItemContentHooks), the override lists forget them, the items
// leave their parents and every object is deleted.
void Delete(const UIDList& topMost);
}  // namespace PageItemDeleter
