#pragma once
// Input waiting to be handed to the widgets, in order. A tracking loop that polls the
// mouse may drop the mouse moves waiting meanwhile, which it follows itself; keys and
// clicks are never dropped, so nothing the user typed during the loop is lost.

#include "base/BaseTypes.h"
#include "ui/IEvent.h"

class PendingEvents {
public:
    static void Post(const HostEvent& event);
    static int32 Count();
    // Hands the oldest event to the widgets; false when none waits.
    static bool16 DispatchNext();
    // Hands on every waiting event; answers how many.
    static int32 DispatchAll();
    // Drops the waiting mouse moves; answers how many were dropped.
    static int32 DiscardMouseMoves();
    static void Clear();
};
