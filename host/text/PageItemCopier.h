#pragma once
// Copies page items, with everything below them and the stories of their text frames,
// into a database. For the paste and duplicate commands, inside their Do (journaled).

#include "base/UID.h"

class IDataBase;

namespace PageItemCopier {
// The copies of `items`, in the same order (kInvalidUID where an item could not be copied).
// They have no parent yet: the caller puts them in place. An item lying inside another
// item of the list is copied with that one and gets no copy of its own.
UIDList Copy(const UIDList& items, IDataBase* target);
}  // namespace PageItemCopier
