#pragma once
// Who hears of every object that leaves or comes back into a database while the database
// stays open: deleted by a command, taken away again by undoing, redoing or aborting the
// step that made it, or brought back by undoing the step that deleted it. A listener runs
// in the middle of the change: it may only note the UID. Main thread only.

#include "base/UID.h"

class IDataBase;

namespace ObjectPresenceListeners {
// `present`: false when the object left, true when it came back.
using Listener = void (*)(IDataBase* db, UID uid, bool present);
// A listener added twice is called once.
void Add(Listener listener);
void Remove(Listener listener);
// For the databases.
void Changed(IDataBase* db, UID uid, bool present);
}  // namespace ObjectPresenceListeners
