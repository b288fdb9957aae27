#pragma once
// Record numbers as the record panel's search box takes and writes them: "1-3, 5, 7-8".

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <utility>
#include <vector>

class TBUIRecordRanges {
public:
    // (first, last) record indexes from 0.
    using Ranges = std::vector<std::pair<int32, int32>>;

    // The ranges of `text` (comma-separated numbers and "first-last" pairs) for a data
    // source of `recordCount` records, sorted by first index. False at the first part that
    // is no number or range, a single number beyond the records, or ranges that overlap;
    // the ranges read up to there stay in `ranges`.
    static bool Parse(const PMString& text, Ranges& ranges, int32 recordCount);
    // Record numbers (from 1) sorted and written as runs: "1-3, 5, 7-8".
    static PMString FormatRuns(std::vector<int32> numbers);

private:
    static bool ParsePart(PMString part, Ranges& ranges, int32 recordCount);
};
