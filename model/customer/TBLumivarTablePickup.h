#pragma once
// The customer's table pickup, which reads a document's tagged tables into a project. Only
// its entry is here so far: a pickup is counted and logged and reads nothing.

#include "base/BaseTypes.h"
#include "base/UID.h"

class ITBProject;

class TBLumivarTablePickup {
public:
    void Pickup(const UIDRef& document, ITBProject* project);

    // Pickups asked for in this process.
    static int32 GetPickupCount();
};
