#pragma once
// One record of a data source: its key, its fields and their placed counts. Records are
// reference-counted objects shared by lists, commands and views.
//
// Only what the subsystems built so far call is declared; the records subsystem gives
// it the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBField;

class ITBRecord : public ITBRefCountedObject {
public:
    // The record's key.
    virtual const PMString& GetUniqueIdentifier() const = 0;
    // The field of exactly that name, or nil (borrowed: the record keeps it).
    virtual ITBField* GetFieldByName(const PMString& name) const = 0;
    // The same, white space in either name left out of the comparison.
    virtual ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const = 0;

    // How the last synchronisation left the record (kSynchroniseDeleted: gone from the data).
    enum eSynchroniseStatus : int32 {
        kSynchroniseUnchanged = 0,
        kSynchroniseNew = 1,
        kSynchroniseChanged = 2,
        kSynchroniseDeleted = 3
    };
    virtual int32 GetSynchroniseStatus() const = 0;
};
