#include "TBGroupTextCommands.h"

#include "TBCommandTable.h"
#include "TBGroupRun.h"

#include "ITBRecord.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using RecordIterator = TBGroupRun::RecordIterator;

void HandleOnChange(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        PMString previous;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& value = TBGroupRun::Content(call, *at, call.Param(2));
            const bool changed = at == first || value != previous;
            if (changed) previous = value;
            TBGroupRun::Store(call, *at, changed ? kTBTrue : kTBFalse);
        }
    });
}

// The first (or last) n records of each group are TRUE; n defaults to 1.
template <bool fromStart>
void HandleIsFirstOrLast(const TBCommandCall& call)
{
    const int32 count = call.Count() > 2 ? call.Param(2).GetAsNumber() : 1;
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        const auto size = end - first;
        for (auto i = decltype(size){0}; i < size; ++i) {
            const auto position = fromStart ? i : size - 1 - i;
            TBGroupRun::Store(call, first[position], i < count ? kTBTrue : kTBFalse);
        }
    });
}

void HandleCrossTableHead(const TBCommandCall& call)
{
    const int32 wanted = call.Param(3).GetAsNumber();
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        std::vector<const PMString*> headings;
        std::unordered_set<PMString> seen;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& value = TBGroupRun::Content(call, *at, call.Param(2));
            if (!value.IsEmpty() && seen.insert(value).second) headings.push_back(&value);
        }
        const bool inRange = wanted >= 0 && static_cast<size_t>(wanted) < headings.size();
        TBGroupRun::StoreOnAll(call, first, end, inRange ? *headings[static_cast<size_t>(wanted)] : PMString());
    });
}

void HandleCrossTableValue(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& lookup = TBGroupRun::Content(call, *at, call.Param(2));
            if (lookup.IsEmpty()) {
                TBGroupRun::StoreOnAll(call, first, end, call.Param(6));
                return;
            }
            if (lookup == TBGroupRun::Content(call, *at, call.Param(3))) {
                TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Content(call, *at, call.Param(4)));
                return;
            }
        }
        TBGroupRun::StoreOnAll(call, first, end, call.Param(5));
    });
}

// Pages as closed ranges; a range is kept whole so that "1-2000000000" costs one entry.
using PageRanges = std::vector<std::pair<int32, int32>>;

void CollectPageNumbers(const PMString& text, PageRanges& ranges)
{
    PMString digits;
    PMString rangeStart;
    const int32 length = text.CharCount();
    for (int32 i = 0; i < length; ++i) {
        const textchar c = text[i];
        if (c >= '0' && c <= '9') digits.AppendW(c);
        const bool atEnd = c == ',' || i == length - 1;
        if (atEnd) {
            if (rangeStart.IsEmpty()) {
                if (!digits.IsEmpty()) {
                    const int32 page = digits.GetAsNumber();
                    ranges.emplace_back(page, page);
                }
            } else {
                const int32 from = rangeStart.GetAsNumber();
                const int32 to = digits.GetAsNumber();
                if (from <= to) ranges.emplace_back(from, to);
            }
            digits.Clear();
            rangeStart.Clear();
        } else if (c == '-') {
            rangeStart = digits;
            digits.Clear();
        }
    }
}

PMString PageRangesText(PageRanges& ranges, const char* separator)
{
    std::sort(ranges.begin(), ranges.end());
    PMString text;
    for (size_t i = 0; i < ranges.size();) {
        const int32 from = ranges[i].first;
        int64 to = ranges[i].second;
        for (++i; i < ranges.size() && ranges[i].first <= to + 1; ++i) to = std::max<int64>(to, ranges[i].second);
        if (!text.IsEmpty()) text.Append(separator);
        text.AppendNumber(from);
        if (to != from) {
            text.Append("-");
            text.AppendNumber(static_cast<int32>(to));
        }
    }
    return text;
}

void HandleNumberSequence(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), PMString(), [&](RecordIterator first, RecordIterator end) {
        PageRanges ranges;
        for (RecordIterator at = first; at != end; ++at)
            CollectPageNumbers(TBGroupRun::Content(call, *at, call.Param(1)), ranges);
        TBGroupRun::StoreOnAll(call, first, end, PageRangesText(ranges, ", "));
    });
}

// Whole groups are packed into numbered super groups of at most `maximum` records; a larger
// group is split over super groups of its own. The numbering restarts, empty, whenever the
// parent group's value changes.
void HandleSuperGroup(const TBCommandCall& call)
{
    const int32 maximum = call.Param(2).GetAsNumber();
    int32 number = 0;
    int32 filled = 0;
    PMString parentValue;
    std::vector<PMString> groupFields;
    PMString item;
    for (int32 i = 0; TBRecordListCache::GetEscapedItem(call.Param(0), i, item); ++i) groupFields.push_back(item);
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        if (first == end) return;
        std::vector<const PMString*> values;
        for (const PMString& field : groupFields) values.push_back(&TBGroupRun::Content(call, *first, field));
        if (values.size() >= 2 && *values[values.size() - 2] != parentValue) {
            number = 0;
            filled = 0;
            parentValue = *values[values.size() - 2];
        }
        const auto size = static_cast<int32>(end - first);
        if (filled + size <= maximum) {
            filled += size;
            TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Integer(number));
            return;
        }
        ++number;
        if (size <= maximum) {
            filled = size;
            TBGroupRun::StoreOnAll(call, first, end, TBGroupRun::Integer(number));
            return;
        }
        filled = 0;
        for (RecordIterator at = first; at != end; ++at) {
            TBGroupRun::Store(call, *at, TBGroupRun::Integer(number));
            if (++filled >= maximum) {
                filled = 0;
                ++number;
            }
        }
    });
}

struct GroupIndexEntry {
    PMString fTerm;
    std::set<int32> fPages;
};

void HandleGroupIndex(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), PMString(), [&](RecordIterator first, RecordIterator end) {
        std::vector<GroupIndexEntry> entries;
        std::unordered_map<PMString, size_t> byTerm;
        for (int32 p = 2; p < call.Count(); ++p) {
            for (RecordIterator at = first; at != end; ++at) {
                const PMString& term = TBGroupRun::Content(call, *at, call.Param(p));
                const PMString& pageText = TBGroupRun::Content(call, *at, call.Param(1));
                if (pageText.IsEmpty() || term.IsEmpty()) continue;
                const int32 page = pageText.GetAsNumber();
                if (page <= 0) continue;
                const auto [found, added] = byTerm.try_emplace(term, entries.size());
                if (added) entries.push_back(GroupIndexEntry{term, {}});
                entries[found->second].fPages.insert(page);
            }
        }
        std::stable_sort(entries.begin(), entries.end(), [](const GroupIndexEntry& a, const GroupIndexEntry& b) {
            return a.fTerm.Compare(kFalse, b.fTerm) < 0;
        });
        PMString text;
        PMString header;
        for (GroupIndexEntry& entry : entries) {
            const PMString initial = entry.fTerm.Substring(0, 1);
            if (initial != header) {
                text.Append("<header>").Append(initial).Append("\r");
                header = initial;
            }
            PageRanges pages;
            for (const int32 page : entry.fPages) pages.emplace_back(page, page);
            text.Append("<entry>").Append(entry.fTerm).Append("\t").Append(PageRangesText(pages, ",")).Append("\r");
        }
        TBGroupRun::StoreOnAll(call, first, end, text);
    });
}

void HandleGroupLabel(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        struct Label {
            const PMString* fName;
            PMString fValues;
            int64 fCount = 0;
        };
        std::vector<Label> labels;
        std::unordered_map<PMString, size_t> byName;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& value = TBGroupRun::Content(call, *at, call.Param(2));
            if (value.IsEmpty()) continue;
            const PMString& name = TBGroupRun::Content(call, *at, call.Param(3));
            if (name.IsEmpty()) continue;
            const auto [found, added] = byName.try_emplace(name, labels.size());
            if (added) labels.push_back(Label{&name, {}, 0});
            Label& label = labels[found->second];
            if (label.fCount++ > 0) label.fValues.Append(", ");
            label.fValues.Append(value);
        }
        PMString text;
        for (const Label& label : labels) {
            if (label.fCount < end - first) text.Append(label.fValues).Append(" - ");
            text.Append(*label.fName).Append(". ");
        }
        TBGroupRun::StoreOnAll(call, first, end, text);
    });
}

}  // namespace

void TBGroupTextCommands::Register(TBCommandHandler* table)
{
    table[25] = &HandleOnChange;
    table[37] = &HandleIsFirstOrLast<true>;
    table[38] = &HandleIsFirstOrLast<false>;
    table[41] = &HandleCrossTableHead;
    table[42] = &HandleCrossTableValue;
    table[56] = &HandleNumberSequence;
    table[59] = &HandleSuperGroup;
    table[76] = &HandleGroupIndex;
    table[77] = &HandleGroupLabel;
}
