// A document's last auto pickup settings. New documents start with empty templates and
// new records switched on.

#include "ITBAutoPickupData.h"

#include "TBID.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBAutoPickupData : public CPMUnknown<ITBAutoPickupData> {
public:
    // The boss goes straight to the base class; the settings themselves start from the member
    // initialisers below.
    explicit TBAutoPickupData(IPMUnknown* boss) : CPMUnknown<ITBAutoPickupData>(boss) {}

    void SetPattern(const PMString& pattern) override { Set(fPattern, pattern); }
    const PMString& GetPattern() const override { return fPattern; }
    void SetRecordEnd(const PMString& recordEnd) override { Set(fRecordEnd, recordEnd); }
    const PMString& GetRecordEnd() const override { return fRecordEnd; }
    void SetAddNewRecords(bool16 addNewRecords) override
    {
        // A caller may pass a nonzero value other than kTrue. Normalising it first keeps the
        // comparison below between two known values: 5 is stored as kTrue, and passing 5 again
        // changes nothing.
        const bool16 value = addNewRecords ? kTrue : kFalse;
        if (value == fAddNewRecords) return;
        PreDirty();
        fAddNewRecords = value;
    }
    bool16 GetAddNewRecords() const override { return fAddNewRecords; }
    void Clone(const ITBAutoPickupData* other) override
    {
        // A null source leaves the present settings as they are.
        if (!other) return;
        // Copying through the setters means that a value equal to the stored one does not dirty
        // this object.
        SetPattern(other->GetPattern());
        SetRecordEnd(other->GetRecordEnd());
        SetAddNewRecords(other->GetAddNewRecords());
    }

    // A schema number, then the three values; the number read is not used.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = 1;
        stream->XferInt16(version);
        // The same calls read and write, so their order is the stored layout; swapping two would
        // misread data saved earlier.
        fPattern.ReadWrite(stream);
        fRecordEnd.ReadWrite(stream);
        stream->XferBool(fAddNewRecords);
    }

private:
    void Set(PMString& stored, const PMString& value)
    {
        if (stored == value) return;
        // PreDirty has to run before the member changes, since it announces the coming change to
        // the database.
        PreDirty();
        stored = value;
    }

    PMString fPattern;
    PMString fRecordEnd;
    bool16 fAddNewRecords = kTrue;
};

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBAutoPickupData, kTBAutoPickupDataImpl)
