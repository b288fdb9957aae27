/*
 * Converts between typed record numbers, counted from 1, and index pairs, counted from 0. Parse
 * cuts the text at commas, has ParsePart append one pair for each part that isn't blank, then
 * sorts the pairs and checks neighbours for overlap. FormatRuns goes the other way and joins
 * consecutive numbers into runs.
 */
#include "TBUIRecordRanges.h"

#include <algorithm>
#include <string>

namespace {

bool RecordRangesNumber(PMString text, int32& number)
{
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    if (text.IsEmpty()) return false;
    bool error = false;
    number = text.GetAsNumber(&error);
    return !error;
}

}  // namespace

bool TBUIRecordRanges::ParsePart(PMString part, Ranges& ranges, int32 recordCount)
{
    part.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    // Blank parts count as parsed and add nothing, so "1,,3" is accepted.
    if (part.IsEmpty()) return true;
    const int32 dash = part.IndexOfWChar(u'-');
    PMString firstText = dash < 0 ? part : part.Substring(0, dash);
    PMString lastText = dash < 0 ? PMString() : part.Substring(dash + 1);
    if (dash >= 0 && lastText.IndexOfWChar(u'-') >= 0) return false;
    lastText.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    // An open end means a single record: "5-" reads as "5". A missing start, as in "-5", fails in
    // RecordRangesNumber.
    if (lastText.IsEmpty()) lastText = firstText;
    int32 first = 0;
    int32 last = 0;
    if (!RecordRangesNumber(firstText, first) || !RecordRangesNumber(lastText, last)) return false;
    first -= 1;
    last -= 1;
    if (first < 0 || last < 0) return false;
    if (first == last && first >= recordCount) return false;
    // Reversed ranges are accepted: "7-3" becomes the indexes (2, 6).
    if (last < first) std::swap(first, last);
    if (first != last) {
        first = std::min(first, recordCount);
        last = std::min(last, recordCount);
    }
    ranges.emplace_back(first, last);
    return true;
}

bool TBUIRecordRanges::Parse(const PMString& text, Ranges& ranges, int32 recordCount)
{
    bool parsed = true;
    int32 start = 0;
    for (int32 comma = text.IndexOfWChar(u',', start); parsed && comma >= 0; comma = text.IndexOfWChar(u',', start)) {
        parsed = ParsePart(text.Substring(start, comma - start), ranges, recordCount);
        start = comma + 1;
    }
    if (parsed && start < text.CharCount()) parsed = ParsePart(text.Substring(start), ranges, recordCount);
    // Comparing neighbours is enough only in sorted order. "2-3, 1-5" sorts to (0, 4), (1, 2), and
    // 1 < 4 makes it fail.
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; parsed && i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second) parsed = false;
    return parsed;
}

PMString TBUIRecordRanges::FormatRuns(std::vector<int32> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        // `end` is the last position of the run starting at `i`. After sorting and dropping
        // duplicates, 3, 1, 2, 2, 5 gives the runs 1 to 3 and 5, written "1-3, 5".
        size_t end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (end > i) text += "-" + std::to_string(numbers[end]);
        i = end + 1;
    }
    return PMString(text, PMString::kDontTranslateDuringCall);
}
