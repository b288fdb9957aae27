/*
 * Keeps one process-wide list of callbacks and passes each presence change to them in the order
 * they were added.
 */
#include "database/ObjectPresenceListeners.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<ObjectPresenceListeners::Listener>& PresenceListenerList()
{
    // Built on first use, so Add works even during another file's static initialisation.
    static std::vector<ObjectPresenceListeners::Listener> listeners;
    return listeners;
}

}  // namespace

namespace ObjectPresenceListeners {

void Add(Listener listener)
{
    auto& listeners = PresenceListenerList();
    // Null and repeated listeners are ignored, so one Remove is enough.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Remove(Listener listener)
{
    std::erase(PresenceListenerList(), listener);
}

void Changed(IDataBase* db, UID uid, bool present)
{
    for (Listener listener : PresenceListenerList()) listener(db, uid, present);
}

}  // namespace ObjectPresenceListeners
