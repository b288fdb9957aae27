#include "TBGroupCommands.h"

#include "TBCommandTable.h"
#include "TBEmbeddedCommandParser.h"
#include "TBGroupLayoutCommands.h"
#include "TBGroupRun.h"
#include "TBGroupScriptCommands.h"
#include "TBGroupSeriesCommands.h"
#include "TBGroupTableCommands.h"
#include "TBGroupTextCommands.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"
#include "TBPrefetch.h"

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
// call. An open-addressed table of hashes and views: a group of all records of a large
// source makes no node per value. Its probes land all over memory, so a group's values are
// entered a batch ahead: the slots of later values are fetched while the current one is
// compared, instead of each waiting for memory in turn.
class DistinctValues {
public:
    explicit DistinctValues(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        fSlots.resize(capacity);
    }
    // Enters `values` in their order; `isNew(i)` is called for each value seen for the first time.
    template <class IsNew>
    void InsertAll(const std::vector<std::u16string_view>& values, IsNew isNew)
    {
        constexpr size_t kAhead = 16;
        std::vector<size_t> hashes(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            if (i + kAhead < values.size()) TBPrefetch(values[i + kAhead].data());
            hashes[i] = std::hash<std::u16string_view>()(values[i]);
        }
        for (size_t i = 0; i < values.size(); ++i) {
            if (i + kAhead < values.size()) TBPrefetch(&fSlots[hashes[i + kAhead] & (fSlots.size() - 1)]);
            if ((fCount + 1) * 2 > fSlots.size()) Grow();
            if (Place(hashes[i], values[i])) isNew(i);
        }
    }
    size_t Count() const { return fCount; }

private:
    struct Slot {
        size_t fHash = 0;
        const char16_t* fData = nullptr;  // null: the slot is free
        size_t fLength = 0;
    };
    bool Place(size_t hash, std::u16string_view value)
    {
        const size_t mask = fSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = fSlots[i];
            if (!slot.fData) {
                slot = {hash, value.data(), value.size()};
                ++fCount;
                return true;
            }
            if (slot.fHash == hash && std::u16string_view(slot.fData, slot.fLength) == value) return false;
        }
    }
    void Grow()
    {
        std::vector<Slot> old(fSlots.size() * 2);
        old.swap(fSlots);
        fCount = 0;
        for (const Slot& slot : old)
            if (slot.fData) Place(slot.fHash, std::u16string_view(slot.fData, slot.fLength));
    }
    std::vector<Slot> fSlots;
    size_t fCount = 0;
};

// The separator before the value at `i` of `count` (none before the first).
const PMString& GroupListSeparatorAt(size_t i, size_t count, const PMString& firstSeparator, const PMString& separator,
                                     const PMString& lastSeparator)
{
    return i + 1 == count ? lastSeparator : (i == 1 ? firstSeparator : separator);
}

// The values joined as CreateSeparatedList joins them, in a text sized once: a list of a
// large group is long, and growing it value by value copies it over and over.
PMString JoinSeparated(const std::vector<const PMString*>& values, const PMString& firstSeparator,
                       const PMString& separator, const PMString& lastSeparator)
{
    const size_t count = values.size();
    size_t length = 0;
    for (size_t i = 0; i < count; ++i)
        length += values[i]->Units().size() +
                  (i > 0 ? GroupListSeparatorAt(i, count, firstSeparator, separator, lastSeparator).Units().size() : 0);
    PMString joined;
    std::u16string& units = joined.Units();
    units.reserve(length);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) units += GroupListSeparatorAt(i, count, firstSeparator, separator, lastSeparator).Units();
        units += values[i]->Units();
    }
    return joined;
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
    std::vector<const PMString*> contents;
    TBGroupRun::Contents(call, first, end, call.Param(1), contents);
    std::vector<std::u16string_view> values;
    values.reserve(contents.size());
    for (const PMString* value : contents)
        if (!value->IsEmpty()) values.push_back(value->Units());
    DistinctValues seen(values.size());
    seen.InsertAll(values, [](size_t) {});
    TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Integer(static_cast<int32>(seen.Count())));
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

void List(const TBCommandCall& call, RecordIterator first, RecordIterator end)
{
    const PMString comma(",");
    const PMString& firstSeparator = call.Count() > 3 ? call.Param(3) : comma;
    const PMString& separator = call.Count() > 4 ? call.Param(4) : comma;
    const PMString& lastSeparator = call.Count() > 5 ? call.Param(5) : comma;
    const bool addAll = TBGroupRun::IsTrue(call.Param(6));
    const bool addEmpty = TBGroupRun::IsTrue(call.Param(7));
    std::vector<const PMString*> candidates;
    TBGroupRun::Contents(call, first, end, call.Param(2), candidates);
    if (!addEmpty)
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [](const PMString* value) { return value->IsEmpty(); }),
                         candidates.end());
    // The listed values are the fields' own texts, which stay put for the call: only the
    // joined text is made.
    std::vector<const PMString*> values;
    if (addAll) {
        values = std::move(candidates);
    } else {
        std::vector<std::u16string_view> units;
        units.reserve(candidates.size());
        for (const PMString* value : candidates) units.push_back(value->Units());
        DistinctValues listed(units.size());
        values.reserve(candidates.size());
        listed.InsertAll(units, [&](size_t i) { values.push_back(candidates[i]); });
    }
    TBGroupRun::StoreOnAll(call, first, end, JoinSeparated(values, firstSeparator, separator, lastSeparator));
}

template <Callback callback, bool sorted>
void Grouped(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), sorted ? call.Param(1) : PMString(),
                              [&](RecordIterator first, RecordIterator end) { callback(call, first, end); });
}

}  // namespace

PMString TBGroupCommands::CreateSeparatedList(const K2Vector<PMString>& values, const PMString& firstSeparator,
                                              const PMString& separator, const PMString& lastSeparator)
{
    std::vector<const PMString*> listed;
    listed.reserve(values.size());
    for (const PMString& value : values) listed.push_back(&value);
    return JoinSeparated(listed, firstSeparator, separator, lastSeparator);
}

void TBGroupCommands::Register(TBCommandHandler* table)
{
    table[13] = &Grouped<&List, true>;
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
