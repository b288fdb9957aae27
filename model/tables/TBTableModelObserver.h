#pragma once
// The observer of one table: the document command interceptor attaches it before host table
// commands run and tells it, on the table's own protocol, of merges, of command 0xB670 and
// of conversions to text before they happen. What it does then to the plug-in's table data
// comes with the table population subsystem; so far it only attaches and detaches.

#include "session/IObserver.h"

class TBTableModelObserver : public CObserver {
public:
    // Sets the table-to-text counter of the document observers back to 0.
    explicit TBTableModelObserver(IPMUnknown* boss);

    // Attaches to the table's subject for the table protocol, under the observer's own ID.
    void AutoAttach() override;
    void AutoDetach() override;
};
