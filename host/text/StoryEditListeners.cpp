#include "text/StoryEditListeners.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<StoryEditListeners::Listener>& StoryEditListenerList()
{
    static std::vector<StoryEditListeners::Listener> listeners;
    return listeners;
}

std::vector<StoryEditListeners::AttributeListener>& AttributeListenerList()
{
    static std::vector<StoryEditListeners::AttributeListener> listeners;
    return listeners;
}

}  // namespace

namespace StoryEditListeners {

void Add(Listener listener)
{
    auto& listeners = StoryEditListenerList();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Remove(Listener listener)
{
    std::erase(StoryEditListenerList(), listener);
}

void Replaced(ITextModel* story, int32 at, int32 removed, int32 inserted)
{
    if (removed == 0 && inserted == 0) return;
    for (Listener listener : StoryEditListenerList()) listener(story, at, removed, inserted);
}

void AddAttributeListener(AttributeListener listener)
{
    auto& listeners = AttributeListenerList();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void RemoveAttributeListener(AttributeListener listener)
{
    std::erase(AttributeListenerList(), listener);
}

void AttributesChanged(IDataBase* db, UID strand, int32 at, int32 length)
{
    if (length == 0) return;
    for (AttributeListener listener : AttributeListenerList()) listener(db, strand, at, length);
}

}  // namespace StoryEditListeners
