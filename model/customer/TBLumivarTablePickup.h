#pragma once
// The customer's table pickup, which reads a document's tagged tables into a data source.
// Only its entry exists in this build: a pickup asked for is recorded and reads nothing,
// so callers and tests can see that it was asked.

#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class ITBProject;

class TBLumivarTablePickup {
public:
    struct Call {
        UIDRef fItem;
        PMString fProjectName;
    };

    void Pickup(const UIDRef& item, ITBProject* project);

    // Every pickup asked for since the process started (or the last Clear).
    static const std::vector<Call>& GetRecordedCalls();
    static void ClearRecordedCalls();
};
