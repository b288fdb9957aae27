#pragma once
// The tabular cell a field marker stands for, by its record ID and field ID; kept with the
// field-marker attribute, so that copies of the marker carry it.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBTabularFieldIDs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABULARFIELDIDS;

    // Both empty when never set.
    virtual bool16 HasIDs() const = 0;
    virtual const PMString& GetRecordID() const = 0;
    virtual const PMString& GetFieldID() const = 0;
    virtual void Set(const PMString& recordID, const PMString& fieldID) = 0;
};
