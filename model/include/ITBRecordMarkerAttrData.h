#pragma once
// The data of the record-marker text attribute: whether a record marker character opens or
// closes a record.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class ITBRecordMarkerAttrData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRECORDMARKERATTRDATA;

    enum eRecordMarkerBoundsType : int16 { eInvalid = 1, eStartMarker = 2, eEndMarker = 3 };

    virtual void Copy(const ITBRecordMarkerAttrData* other) = 0;
    // Stored as given, without a range check.
    virtual void SetType(int16 type) = 0;
    virtual int16 GetType() const = 0;
    virtual bool16 IsValid() const = 0;
    virtual bool16 IsStartMarker() const = 0;
    virtual bool16 IsEndMarker() const = 0;
    virtual bool16 Compare(const ITBRecordMarkerAttrData* other) const = 0;
    // The stored form: an int16 version 1, then the int16 marker type (above 3 reads as 1).
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
};
