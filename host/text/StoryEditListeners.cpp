/*
 * Keeps one list of listeners per listener type and calls them in the order they were added when a
 * story's text or attributes change. Both kinds share the same templates, so null and repeated
 * listeners are ignored alike.
 */
#include "text/StoryEditListeners.h"

#include <algorithm>
#include <vector>

namespace {

// The listeners of one kind, each once, in the order they came.
template <class Listener> std::vector<Listener>& ListenersOf()
{
    static std::vector<Listener> listeners;
    return listeners;
}

template <class Listener> void AddListener(Listener listener)
{
    auto& listeners = ListenersOf<Listener>();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

template <class Listener> void RemoveListener(Listener listener)
{
    std::erase(ListenersOf<Listener>(), listener);
}

}  // namespace

namespace StoryEditListeners {

void Add(Listener listener)
{
    AddListener(listener);
}

void Remove(Listener listener)
{
    RemoveListener(listener);
}

void Replaced(ITextModel* story, int32 at, int32 removed, int32 inserted)
{
    // Replacing 3 characters by 3 others still goes out; only an edit that touches nothing is
    // dropped.
    if (removed == 0 && inserted == 0) return;
    // The loop walks the live list, so a listener must not add or remove one of its own kind while
    // being called.
    for (Listener listener : ListenersOf<Listener>()) listener(story, at, removed, inserted);
}

void AddAttributeListener(AttributeListener listener)
{
    AddListener(listener);
}

void RemoveAttributeListener(AttributeListener listener)
{
    RemoveListener(listener);
}

void AttributesChanged(IDataBase* db, UID strand, int32 at, int32 length)
{
    if (length == 0) return;
    for (AttributeListener listener : ListenersOf<AttributeListener>()) listener(db, strand, at, length);
}

}  // namespace StoryEditListeners
