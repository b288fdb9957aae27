#pragma once
// One field of a record: its value, its definition and its placed count. Fields are
// reference-counted objects shared by records, commands and markers.
//
// Only what the subsystems built so far call is declared; the records subsystem gives
// it the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBFieldDefinition;

class ITBField : public ITBRefCountedObject {
public:
    // The field's name.
    virtual const PMString& GetName() const = 0;

    // The definition the field was read with, not held for the caller; none for a field read
    // without one.
    virtual ITBFieldDefinition* GetFieldDefinition() const { return nullptr; }
    // Turn document text of a numeric or date and time field back into data-source text in
    // place. A field without a definition leaves the text as it is.
    virtual void UnApplyNumericFormat(PMString& /*text*/) const {}
    virtual void UnApplyDateTimeFormat(PMString& /*text*/) const {}
};
