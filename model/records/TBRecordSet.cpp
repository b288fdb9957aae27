/*
 * Keeps traits in the order added beside a set of keys made from them, so a repeat is found
 * without a walk along the list. Adding and reading both go through AddTrait, which keeps the two
 * in step.
 */
#include "TBRecordSet.h"

#include "ITBDebugUtils.h"
#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

constexpr int32 kStreamVersion = 1;

}  // namespace

std::size_t TBRecordSet::TraitKeyHash::operator()(const TraitKey& key) const
{
    const std::hash<std::u16string> hash;
    // The key's lengths are left out: keys differing only there merely share a hash. Field hash 2,
    // value hash 3 and type 1 give (2 * 31 + 3) * 31 + 1 = 2016.
    std::size_t value = hash(key.fField) * 31 + hash(key.fValue);
    return value * 31 + static_cast<std::size_t>(key.fType);
}

TBRecordSet::TraitKey TBRecordSet::KeyOf(const TBRecordTrait& trait)
{
    const std::u16string& field = trait.GetMatchField().Units();
    const std::u16string& value = trait.GetMatchValue().Units();
    return TraitKey{trait.GetMatchType(), field.size(), value.size(), UnicodeUtils::ToLower(field),
                    UnicodeUtils::ToLower(value)};
}

void TBRecordSet::AddTrait(const TBRecordTrait& trait)
{
    // Of traits that differ only in letter case, the first added stays, with its spelling.
    if (fKeys.insert(KeyOf(trait)).second) fTraits.push_back(trait);
}

bool16 TBRecordSet::ContainsTrait(const TBRecordTrait& trait) const
{
    return fKeys.count(KeyOf(trait)) != 0 ? kTrue : kFalse;
}

bool16 TBRecordSet::operator==(const TBRecordSet& other) const
{
    // Both ends are passed, so a set that is only the beginning of the other is not equal.
    return std::equal(fTraits.begin(), fTraits.end(), other.fTraits.begin(), other.fTraits.end()) ? kTrue : kFalse;
}

std::size_t TBRecordSet::Hash() const
{
    const TraitKeyHash hash;
    std::size_t value = 0;
    // Order counts, as in operator==: trait hashes 5 then 7 give 5000022, 7 then 5 give 7000026.
    // Traits that compare equal must have equal keys, or equal sets would hash apart.
    for (const TBRecordTrait& trait : fTraits) value = value * 1000003 + hash(KeyOf(trait));
    return value;
}

void TBRecordSet::ReadWrite(IPMStream* stream, ImplementationID implementation)
{
    int32 version = kStreamVersion;
    stream->XferInt32(version);
    int32 count = fTraits.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (TBRecordTrait& trait : fTraits) trait.ReadWrite(stream, implementation);
        return;
    }
    // Cleared together: a key left behind would make AddTrait drop the trait read for it.
    fTraits.clear();
    fKeys.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        TBRecordTrait trait;
        trait.ReadWrite(stream, implementation);
        // A trait cut short by the stream's end is not added.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        AddTrait(trait);
    }
}

PMString TBRecordSet::ToString() const
{
    PMString text("This record set contains ", PMString::kDontTranslateDuringCall);
    text.AppendNumber(fTraits.Length());
    text.Append(" traits:\n");
    for (const TBRecordTrait& trait : fTraits) text.Append(trait.ToString());
    text.SetTranslatable(kFalse);
    return text;
}

void TBRecordSet::Trace() const
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogNormal, "This record set contains %ld traits:\n",
                  static_cast<long>(fTraits.Length()));
    for (const TBRecordTrait& trait : fTraits) trait.Trace();
}
