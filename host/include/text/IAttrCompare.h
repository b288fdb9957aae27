#pragma once
// Equality of two attributes of one class, for classes whose data needs more than a
// byte-for-byte comparison. The host asks the attribute that carries this interface
// ("this") about `other`; runs merge and re-applied attributes change nothing when
// Compare answers kTrue.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IDataBase;

class IAttrCompare : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRCOMPARE;

    virtual bool16 Compare(IDataBase* db, const IPMUnknown* other) const = 0;
    // Negative, 0 or positive: this attribute against `other`.
    virtual int16 MemCmp(IDataBase* db, const IPMUnknown* other) const = 0;
};
