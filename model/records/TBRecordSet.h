#pragma once
// A group of records described by the traits they share, in the order added; never two
// equal traits.

#include "TBRecordTrait.h"
#include "base/K2Vector.h"

class TBRecordSet {
public:
    using const_iterator = K2Vector<TBRecordTrait>::const_iterator;

    TBRecordSet() = default;
    TBRecordSet(const TBRecordSet& other);
    TBRecordSet& operator=(const TBRecordSet& other);

    // Appends a copy unless an equal trait is held already.
    void AddTrait(const TBRecordTrait& trait);
    bool16 ContainsTrait(const TBRecordTrait& trait) const;
    // The same traits in the same order.
    bool16 operator==(const TBRecordSet& other) const;

    const_iterator begin() const { return fTraits.begin(); }
    const_iterator end() const { return fTraits.end(); }
    int32 Length() const { return fTraits.Length(); }

    // Version, count, each trait. Equal traits in a stream are read once.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    PMString ToString() const;
    void Trace() const;

private:
    K2Vector<TBRecordTrait> fTraits;
};
