#pragma once
// Key/value pairs packed into one text as KEY:::VALUE$$$, one after another, as placed rules
// keep them in their labels. Values are not escaped: one holding ":::" or "$$$" cannot be
// packed (CanPack), since reading would take it apart; one ending in "$" reads back whole.

#include "base/PMReal.h"
#include "base/PMString.h"

class TBStringPairPacker {
public:
    TBStringPairPacker() = default;
    explicit TBStringPairPacker(const PMString& packed) : fText(packed) {}

    const PMString& GetText() const { return fText; }

    static bool16 CanPack(const PMString& value);
    void Pack(const char* key, const PMString& value);
    // The number in the host text's default form.
    void Pack(const char* key, const PMReal& value);
    // The value of the first pair of `key`; false, and `value` as it was, when there is none
    // or its "$$$" is missing.
    bool16 Unpack(const char* key, PMString& value) const;
    // False also when the value does not read as a number.
    bool16 Unpack(const char* key, PMReal& value) const;

private:
    PMString fText;
};
