#pragma once
// A link the other vendor's catalogue plug-in left on text or on a page item: the record
// key (or the table cell that holds it) and the field.

#include "WWCatalogIDs.h"

#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

// The link record; the fields the system does not interpret are only kept, compared and
// stored.
struct WWLinkData {
    WideString fKey;
    // Used when fKey is empty: upper 16 bits (signed) above 0 name column (bits - 1) of the
    // link's row; else a value above 0 names row (value - 1) of the link's column.
    int32 fKeyCell = -1;
    WideString fText2;
    int32 fNumber2 = -1;
    WideString fFieldName;
    WideString fText4;
    int32 fNumber3 = 0;
    WideString fText5;
    WideString fText6;  // never streamed
    int32 fNumber4 = 0;
    WideString fText7;
    int32 fNumber5 = -1;
    WideString fText8;
    bool16 fFlag1 = kFalse;
    WideString fText9;
    bool16 fFlag2 = kFalse;
    bool16 fFlag3 = kFalse;

    void Reset() { *this = WWLinkData(); }
    bool operator==(const WWLinkData&) const = default;
};

class IWWCatalogLinkData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWWCATALOGLINKDATA;

    // A key, or a key cell of 0 or more.
    virtual bool16 IsValid() const = 0;
    // A record without key and with a negative key cell resets the stored one.
    virtual void SetDefinition(const WWLinkData& record) = 0;
    // False, and `record` reset, when not valid.
    virtual bool16 GetDefinition(WWLinkData& record) const = 0;
    virtual WideString GetKey() const = 0;
    // Every field of both records (an invalid one's being the defaults).
    virtual bool16 Equals(const IWWCatalogLinkData* other) const = 0;
};
