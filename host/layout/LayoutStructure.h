#pragma once
// Questions about the structure of a document that the structure's commands and utilities
// share: what is a page item, where pages and master items are, moving an item under another
// parent without moving it on the spread. Internal to the layout module.

#include "base/PMMatrix.h"
#include "base/UID.h"

#include <vector>

class IDataBase;

namespace LayoutStructure {
// Spline items, groups and whatever else lies in a spread layer's tree below its top level
// objects, except a frame's text content (its columns and the anchors their text owns); an
// item anchored in text is a page item.
bool IsPageItem(const UIDRef& object);
bool IsSpread(const UIDRef& object);  // a spread or a master spread
bool IsMasterSpread(const UIDRef& object);
bool IsPage(const UIDRef& object);
bool IsDocumentPage(const UIDRef& page);
// The items lying directly on the spread's layers other than the page layer, layer by layer,
// back to front.
UIDList GetTopLevelItems(const UIDRef& spread);
// The spread layer of `docLayer` on the spread; kInvalidUID when it has none.
UID GetSpreadLayer(const UIDRef& spread, UID docLayer);
// The document layer whose tree holds the item; kInvalidUID for none.
UID GetDocLayer(const UIDRef& item);
// The matrix from the item's inner space to its spread's (the identity for objects without
// a transform of their own, which leave coordinates as they are).
PMMatrix GetInnerToPasteboard(const UIDRef& object);
// The matrix from the object's inner space to its spread's (spreads lie apart on the pasteboard,
// each in a space of its own).
PMMatrix GetInnerToSpread(const UIDRef& object);
// Puts `item` under `parent` at child position `at` (-1: last), taking it out of where it
// was, and sets its transform so that it stays where it lies on the spread.
void MoveUnder(const UIDRef& item, const UIDRef& parent, int32 at = -1);
// Where the item lies among everything drawn on its spread: its child indexes from the spread
// down. Comparing two gives their stacking order.
std::vector<int32> GetStackingPath(const UIDRef& item);
// `object` is going: pairs naming it as master item leave every page's override list; pairs
// naming it as override keep the master item hidden with no override item.
void ForgetOverridesOf(IDataBase* db, UID object);
}  // namespace LayoutStructure
