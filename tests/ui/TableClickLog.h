#pragma once
// The table-click messages a table's boss tells its observers, in order (an observer of the
// test's own, attached for the click protocol).

#include "TBUIID.h"
#include "session/IObserver.h"

#include <vector>

class TableClickLog : public CObserver {
public:
    TableClickLog() : CObserver(nullptr) {}
    void AddRef() const override {}
    void Release() const override {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void Update(MessageID message, ISubject*, PMIID protocol, void*) override
    {
        if (protocol == IID_ITBUITABLECLICK) fHeard.push_back(message.Get());
    }
    std::vector<uint32> fHeard;
};
