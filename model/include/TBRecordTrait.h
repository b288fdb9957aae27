#pragma once
// One thing the records of a record set have in common: the record with a key (key match)
// or the records whose field of a name holds a value (field match).

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/IDs.h"

class IPMStream;

class TBRecordTrait {
public:
    enum eMatchType : int32 { eUndefined = 0, eKeyMatch = 1, eFieldMatch = 2 };

    TBRecordTrait() = default;
    // A key match: the field name stays empty.
    TBRecordTrait(eMatchType type, const WideString& value);
    TBRecordTrait(eMatchType type, const WideString& fieldName, const WideString& value);

    eMatchType GetMatchType() const { return static_cast<eMatchType>(fMatchType); }
    const WideString& GetMatchField() const { return fMatchField; }
    const WideString& GetMatchValue() const { return fMatchValue; }

    // Version, type, the field name unless a key match, the value.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    PMString ToString() const;
    // Writes the trait to the debug log while logging is on.
    void Trace() const;

private:
    int32 fMatchType = eUndefined;
    WideString fMatchField;
    WideString fMatchValue;
};

// Equal types, and field names and values equal ignoring case.
bool operator==(const TBRecordTrait& a, const TBRecordTrait& b);
bool operator!=(const TBRecordTrait& a, const TBRecordTrait& b);
