#pragma once
// Broadcasts a signal to its responders: every service provider registered for the
// signal's service ID (also those listing it among multiple IDs) whose boss carries
// IResponder, in registration order. The layout module fires the document life-cycle
// signals, the text module the story deletion.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class SignalBroadcaster {
public:
    // `changer`, when given, is the object behind the signal (the command deleting a
    // story): the signal manager answers its interfaces as well as its own. Answers the
    // number of responders called.
    static int32 Fire(ServiceID signal, const UIDRef& document, IPMUnknown* changer = nullptr);
};
