/*
 * Queues host events for the whole process, first in, first out, until DispatchNext or DispatchAll
 * hands them to EventDispatcher.
 */
#include "ui/PendingEvents.h"

#include "ui/EventDispatcher.h"

#include <algorithm>
#include <deque>

namespace {

std::deque<HostEvent>& WaitingEvents()
{
    static std::deque<HostEvent> events;
    return events;
}

}  // namespace

void PendingEvents::Post(const HostEvent& event)
{
    WaitingEvents().push_back(event);
}

int32 PendingEvents::Count()
{
    return static_cast<int32>(WaitingEvents().size());
}

bool16 PendingEvents::DispatchNext()
{
    auto& events = WaitingEvents();
    if (events.empty()) return kFalse;
    // Copied and removed before it is dispatched, so a handler can post, dispatch or clear events
    // without disturbing this one.
    HostEvent event = events.front();
    events.pop_front();
    EventDispatcher::Dispatch(&event);
    return kTrue;
}

int32 PendingEvents::DispatchAll()
{
    // Events that handlers post meanwhile are dispatched and counted too.
    int32 count = 0;
    while (DispatchNext()) ++count;
    return count;
}

int32 PendingEvents::DiscardMouseMoves()
{
    return static_cast<int32>(
        std::erase_if(WaitingEvents(), [](const HostEvent& e) { return e.GetType() == IEvent::kMouseMove; }));
}

void PendingEvents::Clear()
{
    WaitingEvents().clear();
}
