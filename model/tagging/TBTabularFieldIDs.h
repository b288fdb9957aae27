#pragma once
// The tabular cell IDs kept with a field-marker attribute (see ITBTabularFieldIDs).

#include "ITBTabularFieldIDs.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBTabularFieldIDs : public CPMUnknown<ITBTabularFieldIDs> {
public:
    explicit TBTabularFieldIDs(IPMUnknown* boss) : CPMUnknown<ITBTabularFieldIDs>(boss) {}

    bool16 HasIDs() const override { return !fRecordID.IsEmpty() || !fFieldID.IsEmpty(); }
    const PMString& GetRecordID() const override { return fRecordID; }
    const PMString& GetFieldID() const override { return fFieldID; }
    void Set(const PMString& recordID, const PMString& fieldID) override;

    // A version, then the record ID and the field ID.
    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    PMString fRecordID;
    PMString fFieldID;
};
