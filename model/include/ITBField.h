#pragma once
// One field of a record: its value, its definition and its placed count. Fields are
// reference-counted objects shared by records, commands and markers.
//
// Only what the subsystems built so far call is declared; the records subsystem gives
// it the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBField : public ITBRefCountedObject {
public:
    // The field's name.
    virtual const PMString& GetName() const = 0;
};
