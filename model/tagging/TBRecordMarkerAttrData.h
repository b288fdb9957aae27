#pragma once
// The record-marker attribute's data. Persistent, in the stream form documents keep:
// int16 version (written as 1, read and ignored), int16 bounds type; a type read above 3
// becomes 1.

#include "ITBRecordMarkerAttrData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBRecordMarkerAttrData : public CPMUnknown<ITBRecordMarkerAttrData> {
public:
    explicit TBRecordMarkerAttrData(IPMUnknown* boss) : CPMUnknown<ITBRecordMarkerAttrData>(boss) {}

    void Copy(const ITBRecordMarkerAttrData* other) override { SetType(other->GetType()); }
    void SetType(int16 type) override;
    int16 GetType() const override { return fType; }
    bool16 IsValid() const override { return fType != eInvalid ? kTrue : kFalse; }
    bool16 IsStartMarker() const override { return fType == eStartMarker ? kTrue : kFalse; }
    bool16 IsEndMarker() const override { return fType == eEndMarker ? kTrue : kFalse; }
    bool16 Compare(const ITBRecordMarkerAttrData* other) const override
    {
        return other && other->GetType() == fType ? kTrue : kFalse;
    }

    void ReadWrite(IPMStream* stream, ImplementationID impl) override;

private:
    int16 fType = eInvalid;
};
