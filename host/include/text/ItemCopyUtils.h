#pragma once
// Commands that copy page items and stories. Copies are made with fresh UIDs in the target
// database; a copied text frame takes a copy of its story along (one copy per story, shared
// by the frames copied together), listed in the target document's stories. Paste and
// duplicate tell the document's hierarchy observers of the copies once they are done
// (layout/HierarchyUtils.h). Each answer has one reference for the caller; null when the
// class is not registered.

#include "base/UID.h"

class ICommand;
class IDataBase;

namespace ItemCopyUtils {
// Copies of `source` (page items of one database: a document or the clipboard's scrap) put
// under `parent` (a spread layer or a page item) after its last child, in the order given.
// The step is named "Paste". After processing the item list holds the copies.
ICommand* CreatePasteCmd(const UIDList& source, const UIDRef& parent);
// A copy of each of `items` (of one document) right in front of it: the next child position
// of its parent. The step is named "Duplicate". After processing the item list holds the copies.
ICommand* CreateDuplicateCmd(const UIDList& items);
// Replaces the text of story `target` (all but its final paragraph mark) with the text and
// character attributes of story `source`, which may lie in another database. Item list: the
// target; its IUIDData: the source.
ICommand* CreateStoryCopyCmd(const UIDRef& source, const UIDRef& target);
// Copies of `items` (page items of one database) with everything below them and the stories
// of their text frames, made in `target` with fresh UIDs, for callers that put them in place
// themselves (snippets). The copies have no parent yet; copied stories join the story list
// of `target`'s root. In the order given; kInvalidUID where an item was not copied or lies
// inside another listed item. Journaled when called inside a command.
UIDList CopyPageItems(const UIDList& items, IDataBase* target);
}  // namespace ItemCopyUtils
