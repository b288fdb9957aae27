#include "TBGroupCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBGroupLayoutCommands.h"
#include "TBGroupRun.h"
#include "TBGroupScriptCommands.h"
#include "TBGroupSeriesCommands.h"
#include "TBGroupTableCommands.h"
#include "TBGroupTextCommands.h"
#include "TBGroupUniqueCount.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPrefetch.h"
#include "TBScratch.h"

#include "TBStringUtils.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using RecordIterator = ITBRecord* const*;
using Callback = void (*)(const TBCommandCall& call, RecordIterator first, RecordIterator end);

// The distinct values of a group, as views of the fields' texts, which stay put for the
// call. An open-addressed table of 8-byte slots (a part of the hash and the value's place)
// with the values held once, in the caller's list: a group of all records of a large source
// makes no node per value, and the table stays small. Its probes land all over memory, so the
// slots of later values are fetched while the current one is entered, instead of each waiting
// for memory in turn.
class DistinctValues {
public:
    // Calls `isNew(i)` for each value of `values` seen for the first time, in order; answers
    // how many there are.
    template <class IsNew>
    static size_t ForEachFirst(const std::vector<std::u16string_view>& values, IsNew isNew)
    {
        constexpr size_t kTextsAhead = 16;
        constexpr size_t kSlotsAhead = 16;
        const size_t count = values.size();
        TBScratchVector<size_t> leasedHashes;
        std::vector<size_t>& hashes = *leasedHashes;
        hashes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            if (i + kTextsAhead < count) TBPrefetch(values[i + kTextsAhead].data());
            hashes[i] = std::hash<std::u16string_view>()(values[i]);
        }
        size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        TBScratchVector<Slot> leasedSlots;
        std::vector<Slot>& slots = *leasedSlots;
        slots.assign(capacity, Slot());
        const size_t mask = capacity - 1;
        size_t distinct = 0;
        for (size_t i = 0; i < count; ++i) {
            if (i + kSlotsAhead < count) TBPrefetch(&slots[hashes[i + kSlotsAhead] & mask]);
            if (!Place(slots, mask, values, hashes[i], i)) continue;
            ++distinct;
            isNew(i);
        }
        return distinct;
    }

private:
    struct Slot {
        uint32 fTag = 0;
        uint32 fPlace = 0;  // 1 + the value's place; 0: the slot is free
    };
    static uint32 TagOf(size_t hash) { return static_cast<uint32>(static_cast<uint64>(hash) >> 32); }
    // Whether value `at` is new: entered then; false when an equal one is there already.
    static bool Place(std::vector<Slot>& slots, size_t mask, const std::vector<std::u16string_view>& values,
                      size_t hash, size_t at)
    {
        const uint32 tag = TagOf(hash);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots[i];
            if (slot.fPlace == 0) {
                slot = {tag, static_cast<uint32>(at + 1)};
                return true;
            }
            if (slot.fTag == tag && values[slot.fPlace - 1] == values[at]) return false;
        }
    }
};

// The separator before the value at `i` of `count` (none before the first).
const PMString& GroupListSeparatorAt(size_t i, size_t count, const PMString& firstSeparator, const PMString& separator,
                                     const PMString& lastSeparator)
{
    return i + 1 == count ? lastSeparator : (i == 1 ? firstSeparator : separator);
}

// The values joined as CreateSeparatedList joins them, in a text sized once: a list of a
// large group is long, and growing it value by value copies it over and over. The values'
// texts lie all over memory: later ones are fetched while the current one is copied.
PMString JoinSeparated(const std::vector<std::u16string_view>& values, const PMString& firstSeparator,
                       const PMString& separator, const PMString& lastSeparator)
{
    constexpr size_t kAhead = 8;
    const size_t count = values.size();
    size_t length = 0;
    for (size_t i = 0; i < count; ++i)
        length += values[i].size() +
                  (i > 0 ? GroupListSeparatorAt(i, count, firstSeparator, separator, lastSeparator).Units().size() : 0);
    PMString joined;
    std::u16string& units = joined.Units();
    units.reserve(length);
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) TBPrefetch(values[i + kAhead].data());
        if (i > 0) units += GroupListSeparatorAt(i, count, firstSeparator, separator, lastSeparator).Units();
        units += values[i];
    }
    return joined;
}

// The texts of the group's values of field `name`, side by side in `units`, and views of them
// in `values`; the empty ones left out unless `withEmpty`. The texts of a large group take
// megabytes: `units` is leased from run to run (TBScratch), so that its pages are not faulted
// in anew each time.
void ValuesOf(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name,
              bool withEmpty, std::u16string& units, std::vector<std::u16string_view>& values)
{
    TBScratchVector<size_t> leasedEnds;
    std::vector<size_t>& ends = *leasedEnds;
    TBGroupRun::Texts(call, first, end, name, units, ends);
    values.clear();
    values.reserve(ends.size());
    size_t start = 0;
    for (const size_t at : ends) {
        if (withEmpty || at > start) values.emplace_back(units.data() + start, at - start);
        start = at;
    }
}

void Sum(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    double total = 0;
    for (RecordIterator at = first; at != end; ++at)
        total += TBGroupRun::RequireField(call, *at, call.Param(1))->GetContentAsReal().GetValue();
    TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Real(total));
}

void Average(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    double total = 0;
    for (RecordIterator at = first; at != end; ++at)
        total += TBGroupRun::RequireField(call, *at, call.Param(1))->GetContentAsReal().GetValue();
    const auto count = end - first;
    TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Real(count > 0 ? total / static_cast<double>(count) : 0));
}

void Extreme(const TBCommandCall& call, RecordIterator first, RecordIterator end, bool maximum)
{
    const bool ignoreEmpty = TBGroupRun::IsTrue(call.Param(2));
    bool found = false;
    double best = 0;
    for (RecordIterator at = first; at != end; ++at) {
        const ITBField* field = TBGroupRun::RequireField(call, *at, call.Param(1));
        if (ignoreEmpty && field->GetFormattedContent().IsEmpty()) continue;
        const double value = field->GetContentAsReal().GetValue();
        if (!found || (maximum ? value > best + 1e-8 : value < best - 1e-8)) best = value;
        found = true;
    }
    TBGroupRun::StoreOnAll(call, first, end, ignoreEmpty && !found ? PMString() : TBGroupRun::Real(best));
}

void Maximum(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    Extreme(call, first, end, true);
}

void Minimum(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    Extreme(call, first, end, false);
}

void First(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    if (first == end) return;
    TBGroupRun::StoreOnAll(call, first, end,
                           TBGroupRun::RequireField(call, *first, call.Param(2))->GetFormattedContent());
}

void Last(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    if (first == end) return;
    TBGroupRun::StoreOnAll(call, first, end,
                           TBGroupRun::RequireField(call, *(end - 1), call.Param(2))->GetFormattedContent());
}

void RunningTotal(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    double total = 0;
    for (RecordIterator at = first; at != end; ++at) {
        total += TBGroupRun::RequireField(call, *at, call.Param(2))->GetContentAsReal().GetValue();
        TBGroupRun::Store(call, *at, TBGroupRun::Real(total));
    }
}

void Sequence(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    const TBStringUtils::StringList items = TBStringUtils::GetItems(call.Param(2), PMString(":"));
    const bool filtered = call.Count() > 3;
    size_t position = 0;
    for (RecordIterator at = first; at != end; ++at) {
        if (filtered &&
            !TBGroupRun::IsTrue(TBGroupRun::RequireField(call, *at, call.Param(3))->GetFormattedContent())) {
            TBGroupRun::Store(call, *at, PMString());
            continue;
        }
        TBGroupRun::Store(call, *at, items.empty() ? PMString() : items[position]);
        if (!items.empty()) position = (position + 1) % items.size();
    }
}

void Count(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Integer(static_cast<int32>(end - first)));
}

void CountUnique(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    const size_t distinct = TBGroupUniqueCount::Count(call, first, end, call.Param(1));
    TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Integer(static_cast<int32>(distinct)));
}

void Series(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    int64 value = call.Param(2).GetAsNumber();
    const int64 increment = call.Param(3).GetAsNumber();
    const int32 step = call.Count() > 4 ? call.Param(4).GetAsNumber() : 1;
    const bool skipping = call.Count() > 5;
    int32 countdown = step;
    for (RecordIterator at = first; at != end; ++at) {
        PMString number;
        number.AppendNumber(value);
        TBGroupRun::Store(call, *at, number);
        if (skipping && TBGroupRun::RequireField(call, *at, call.Param(5))->GetFormattedContent().IsEmpty()) continue;
        if (step <= 0) continue;
        if (--countdown == 0) {
            value += increment;
            countdown = step;
        }
    }
}

void List(const TBCommandCall& call, RecordIterator first, RecordIterator end, const TBGroupTexts* texts)
{
    const PMString comma(",");
    const PMString& firstSeparator = call.Count() > 3 ? call.Param(3) : comma;
    const PMString& separator = call.Count() > 4 ? call.Param(4) : comma;
    const PMString& lastSeparator = call.Count() > 5 ? call.Param(5) : comma;
    const bool addAll = TBGroupRun::IsTrue(call.Param(6));
    const bool addEmpty = TBGroupRun::IsTrue(call.Param(7));
    // The listed values are the fields' own texts, which stay put for the call: only the
    // joined text is made.
    TBScratchVector<std::u16string_view> leasedCandidates;
    std::vector<std::u16string_view>& candidates = *leasedCandidates;
    TBScratch<std::u16string> units;
    if (texts && texts->Views(first, end, addEmpty, candidates))
        call.fParser.AddFieldToDependencyList(call.Param(2));
    else
        ValuesOf(call, first, end, call.Param(2), addEmpty, *units, candidates);
    if (addAll) {
        TBGroupRun::StoreOnAll(call, first, end, JoinSeparated(candidates, firstSeparator, separator, lastSeparator));
        return;
    }
    TBScratchVector<std::u16string_view> leasedValues;
    std::vector<std::u16string_view>& values = *leasedValues;
    values.reserve(candidates.size());
    DistinctValues::ForEachFirst(candidates, [&](size_t i) { values.push_back(candidates[i]); });
    TBGroupRun::StoreOnAll(call, first, end, JoinSeparated(values, firstSeparator, separator, lastSeparator));
}

template <Callback callback, bool sorted>
void Grouped(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), sorted ? call.Param(1) : PMString(),
                              [&](RecordIterator first, RecordIterator end) { callback(call, first, end); });
}

// A list reads its field of every record of its groups: the texts come with the sorted list
// where it is made for this call, in the same visit of each record as its sort keys.
void GroupedList(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroupsReading(
        call, call.Param(0), call.Param(1), call.Param(2),
        [&](RecordIterator first, RecordIterator end, const TBGroupTexts* texts) { List(call, first, end, texts); });
}

}  // namespace

PMString TBGroupCommands::CreateSeparatedList(const K2Vector<PMString>& values, const PMString& firstSeparator,
                                              const PMString& separator, const PMString& lastSeparator)
{
    std::vector<std::u16string_view> listed;
    listed.reserve(values.size());
    for (const PMString& value : values) listed.push_back(value.Units());
    return JoinSeparated(listed, firstSeparator, separator, lastSeparator);
}

void TBGroupCommands::Register(TBCommandHandler* table)
{
    table[13] = &GroupedList;
    table[14] = &Grouped<&Sum, false>;
    table[15] = &Grouped<&Average, false>;
    table[16] = &Grouped<&Maximum, false>;
    table[17] = &Grouped<&Minimum, false>;
    table[18] = &Grouped<&First, true>;
    table[19] = &Grouped<&Last, true>;
    table[20] = &Grouped<&RunningTotal, true>;
    table[21] = &Grouped<&Sequence, true>;
    table[22] = &Grouped<&CountUnique, false>;
    table[23] = &Grouped<&Count, false>;
    table[24] = &Grouped<&Series, true>;
    TBGroupTextCommands::Register(table);
    TBGroupSeriesCommands::Register(table);
    TBGroupLayoutCommands::Register(table);
    TBGroupScriptCommands::Register(table);
    TBGroupTableCommands::Register(table);
}
