#pragma once
// The queue of lazy notifications (ISubject::ModelChange). Entries are coalesced per
// (subject, protocol, message) while they wait. The command processor flushes at the end
// of the outermost command or sequence; the idle pump flushes at every slice. Main thread only.

#include "objectmodel/IDs.h"

class CSubject;

class LazyNotifier {
public:
    // Queues one notification unless the same (subject, protocol, message) already waits.
    static void Queue(CSubject* subject, PMIID protocol, MessageID message);
    // Delivers everything queued, in queue order, including what deliveries queue meanwhile.
    // A Flush called from inside a delivery returns at once: the outer one goes on.
    static void Flush();
    static bool HasPending();
    // A subject going away: its waiting notifications are dropped.
    static void Forget(const CSubject* subject);
    // Drops every waiting notification (a session ends).
    static void Clear();
};
