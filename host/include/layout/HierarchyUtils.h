#pragma once
// Changing the hierarchy through commands, and telling a document's observers of it.
//
// Every command that adds page items to a document's hierarchy (moving existing items
// in, pasting, duplicating) ends, once it is done, by sending kItemsAddedToHierarchyMessage
// on IID_IHIERARCHY_PROTOCOL to the document's subject, with itself as changer and the
// added items as its item list. Only kAddToHierarchyCmdBoss carries IHierarchyCmdData, so
// an observer can tell items moved within a document from new content.

#include "base/UID.h"

class ICommand;

namespace HierarchyUtils {
// The command that puts `items` (of one document) under `parent` from child position `index` on
// (-1: last), taking each out of where it was. It fails when the parent is not in the items'
// database, has no hierarchy, or is one of the items or lies inside one of them. One
// reference for the caller; null when the class is not registered.
ICommand* CreateAddToHierarchyCmd(const UIDList& items, const UIDRef& parent, int32 index = -1);

// Tells the subject of the root of `command`'s item list's database that the command added
// its items. For the DoNotify of commands that add items; nothing for an empty list.
void NotifyItemsAdded(ICommand* command);
}  // namespace HierarchyUtils
