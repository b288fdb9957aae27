/*
 * Holds distinct record sets in the order added, with an index from each set's hash to its
 * position in the list. Adding and lookup hash the set once and compare it only with sets of that
 * hash. The index is not streamed: reading builds it again through AddRecordSet.
 */
#include "TBRecordSets.h"

#include "ITBDebugUtils.h"
#include "base/IPMStream.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

constexpr int32 kRecordSetsStreamVersion = 1;

}  // namespace

TBRecordSets::TBRecordSets(const TBRecordSets& other)
{
    operator=(other);
}

TBRecordSets& TBRecordSets::operator=(const TBRecordSets& other)
{
    if (&other == this) return *this;
    fNumberOfRecords = other.fNumberOfRecords;
    fLatestModificationTime = other.fLatestModificationTime;
    // Its sets are distinct already.
    fRecordSets = other.fRecordSets;
    // The index holds positions, not pointers, so it fits the copied list as it stands.
    fIndex = other.fIndex;
    return *this;
}

void TBRecordSets::AddRecordSet(const TBRecordSet& set)
{
    const std::size_t hash = set.Hash();
    if (Find(set, hash)) return;
    // Before the push, the length is the position the new set will take: with three sets held it
    // is 3. Sets must keep their places and contents afterwards, or the index points wrongly.
    fIndex.emplace(hash, fRecordSets.Length());
    fRecordSets.push_back(set);
}

bool16 TBRecordSets::ContainsRecordSet(const TBRecordSet& set) const
{
    return Find(set, set.Hash()) ? kTrue : kFalse;
}

bool TBRecordSets::Find(const TBRecordSet& set, std::size_t hash) const
{
    const auto [first, last] = fIndex.equal_range(hash);
    // Different sets may share a hash, so each candidate is compared in full; an empty range
    // answers false.
    return std::any_of(first, last, [&](const auto& held) { return fRecordSets[held.second] == set; });
}

void TBRecordSets::ReadWrite(IPMStream* stream, ImplementationID implementation)
{
    int32 version = kRecordSetsStreamVersion;
    stream->XferInt32(version);
    int32 count = fRecordSets.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        fRecordSets.clear();
        fIndex.clear();
        // The count is not trusted: a damaged stream ends the loop when it runs dry.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            TBRecordSet set;
            set.ReadWrite(stream, implementation);
            // A set the stream broke off in is dropped whole, though some of its traits were read.
            if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
            AddRecordSet(set);
        }
    } else {
        for (TBRecordSet& set : fRecordSets) set.ReadWrite(stream, implementation);
    }
    stream->XferInt32(fNumberOfRecords);
    // The time passes through a signed copy and is cast back, so its 64 bits come back unchanged;
    // when writing, the member is assigned the value it had.
    int64 time = static_cast<int64>(fLatestModificationTime);
    stream->XferInt64(time);
    fLatestModificationTime = static_cast<uint64>(time);
}

PMString TBRecordSets::ToString() const
{
    PMString text("This record sets object contains ", PMString::kDontTranslateDuringCall);
    text.AppendNumber(fRecordSets.Length());
    text.Append(" sets:\n");
    for (const TBRecordSet& set : fRecordSets) text.Append(set.ToString());
    text.SetTranslatable(kFalse);
    return text;
}

void TBRecordSets::Trace() const
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogNormal, "This record sets object contains %ld sets:\n",
                  static_cast<long>(fRecordSets.Length()));
    for (const TBRecordSet& set : fRecordSets) set.Trace();
}
