#pragma once
// Page items hold content that lives in modules above layout: the stories of text frames,
// the anchors of anchored items. Those modules install hooks here from a static initialiser,
// so that layout's commands that copy or delete page items take that content along. The
// hooks run inside the commands' Do: what they change is journaled with the step.

#include "base/UID.h"

class IDataBase;

namespace PageItemContentHooks {
// Copies `items` (page items of one database) with everything inside them and the content
// they hold into `target` with fresh UIDs. The copies have no parent yet. In the order given;
// kInvalidUID where an item was not copied or lies inside another listed item.
using CopyFn = UIDList (*)(const UIDList& items, IDataBase* target);
// Lets go of what `object` (a page item or anything inside one, about to be deleted) holds in
// the installing module.
using ReleaseFn = void (*)(const UIDRef& object);
// Some parents are worked out from content rather than stored (an anchored item hangs in the
// column that shows its anchor character), so a change to the content can move them. Adds to
// `items` the items whose walk up passes every parent a change to `changed` (an object a command
// changed or made) may have moved: walking up from them meets any loop that change closed.
using AffectedItemsFn = void (*)(const UIDRef& changed, UIDList* items);

// The last installed copier wins.
void SetCopier(CopyFn copier);
void AddReleaser(ReleaseFn releaser);
void AddAffectedItemsFinder(AffectedItemsFn finder);

// The installed copier; without one, copies of the page-item objects alone.
UIDList Copy(const UIDList& items, IDataBase* target);
// Every installed releaser, in the order installed.
void Release(const UIDRef& object);
// Every installed finder, in the order installed.
void FindAffectedItems(const UIDRef& changed, UIDList* items);
}  // namespace PageItemContentHooks
