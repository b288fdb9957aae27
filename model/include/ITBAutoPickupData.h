#pragma once
// The auto pickup settings a document remembers for its next pickup: the pattern, the
// record-end template and whether keys the project lacks become new records. Persistent on
// the document; a second, transient instance is the set command's data.

#include "TBID.h"

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class ITBAutoPickupData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBAUTOPICKUPDATA;

    // Setters change nothing (and dirty nothing) when the value is the one stored.
    virtual void SetPattern(const PMString& pattern) = 0;
    virtual const PMString& GetPattern() const = 0;
    virtual void SetRecordEnd(const PMString& recordEnd) = 0;
    virtual const PMString& GetRecordEnd() const = 0;
    virtual void SetAddNewRecords(bool16 addNewRecords) = 0;
    virtual bool16 GetAddNewRecords() const = 0;
    // Takes the three values of `other` through the setters.
    virtual void Clone(const ITBAutoPickupData* other) = 0;
};
