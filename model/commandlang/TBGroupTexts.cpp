/*
 * Gathers one field's texts into a single buffer with an end offset per record while the sort
 * reads its records, and afterwards hands out views of them in sorted order without copying a
 * text.
 */
#include "TBGroupTexts.h"

#include "TBEmbeddedCommandParser.h"

#include <algorithm>
#include <limits>

int32 TBGroupTexts::IndexOf(TBEmbeddedCommandParser& parser, ITBRecord* record, const PMString& name)
{
    ITBProject* project = parser.GetProject();
    const int32 index = project ? parser.GetFieldIndexByName_NoLog(project, record, name) : -1;
    // Positions above 32767 give -1, as a missing project does.
    return index <= std::numeric_limits<int16>::max() ? index : -1;
}

// A record without a usable field clears fComplete but still gets its end offset, so that the
// places stay aligned.
void TBGroupTexts::ReadBlock(ITBRecord* const* first, size_t count)
{
    constexpr size_t kBlock = TBRecordNumbers::kBlockRecords;
    for (size_t start = 0; start < count; start += kBlock)
        AppendBlock(first + start, std::min(kBlock, count - start), fIndex, *fUnits, *fEnds,
                    [this](ITBRecord*, const ITBField*, std::u16string&) { fComplete = false; });
}

bool TBGroupTexts::Views(ITBRecord* const* first, ITBRecord* const* end, bool withEmpty,
                         std::vector<std::u16string_view>& values) const
{
    const std::vector<size_t>& ends = *fEnds;
    if (!fComplete || !fList || first < fList || end < first || static_cast<size_t>(end - fList) > ends.size())
        return false;
    const std::u16string& units = *fUnits;
    const std::vector<uint32>& from = *fFrom;
    const auto start = static_cast<size_t>(first - fList);
    const auto stop = static_cast<size_t>(end - fList);
    values.clear();
    values.reserve(stop - start);
    for (size_t at = start; at < stop; ++at) {
        // With ends {3, 3, 7} and from {2, 0, 1} the first sorted record gets units 3 to 7, and
        // the third is empty.
        const size_t read = from.empty() ? at : from[at];
        const size_t begin = read == 0 ? 0 : ends[read - 1];
        if (withEmpty || ends[read] > begin) values.emplace_back(units.data() + begin, ends[read] - begin);
    }
    return true;
}
