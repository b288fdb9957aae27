#pragma once
// A group of records described by the traits they share, in the order added; never two
// equal traits.

#include "TBRecordTrait.h"
#include "base/K2Vector.h"

#include <cstddef>
#include <string>
#include <unordered_set>

class TBRecordSet {
public:
    using const_iterator = K2Vector<TBRecordTrait>::const_iterator;

    TBRecordSet() = default;

    // Appends a copy unless an equal trait is held already.
    void AddTrait(const TBRecordTrait& trait);
    bool16 ContainsTrait(const TBRecordTrait& trait) const;
    // The same traits in the same order.
    bool16 operator==(const TBRecordSet& other) const;
    // Equal for equal sets.
    std::size_t Hash() const;

    const_iterator begin() const { return fTraits.begin(); }
    const_iterator end() const { return fTraits.end(); }
    int32 Length() const { return fTraits.Length(); }

    // Version, count, each trait. Equal traits in a stream are read once.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);
    PMString ToString() const;
    void Trace() const;

private:
    // Equal traits, and only they, have equal keys: the type and the field name and value
    // lower-cased, with their lengths as given (trait equality asks for equal lengths).
    struct TraitKey {
        int32 fType = 0;
        std::size_t fFieldLength = 0;
        std::size_t fValueLength = 0;
        std::u16string fField;
        std::u16string fValue;
        bool operator==(const TraitKey& other) const = default;
    };
    struct TraitKeyHash {
        std::size_t operator()(const TraitKey& key) const;
    };
    static TraitKey KeyOf(const TBRecordTrait& trait);

    K2Vector<TBRecordTrait> fTraits;
    // The keys of fTraits, so that a set of many traits is filled in linear time.
    std::unordered_set<TraitKey, TraitKeyHash> fKeys;
};
