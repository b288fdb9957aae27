#pragma once
// Orders panel rows by criteria on their records' fields. Each sort turns every row's value
// into a compact key once (a number rounded to steps of 1e-8, a collation key of the
// field's language, or the case-folded text) and sorts small entries holding an 8-byte
// prefix of the key, so comparisons rarely leave the entry and the order is strict and
// total: equal keys fall back to the record's data-source index.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <unicode/uversion.h>

#include <string>
#include <vector>

class TBTableRow;
U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace TBRowOrder {

struct Criterion {
    int32 fField = -1;         // the field's index in the record; -1 keeps data-source order
    bool fAscending = true;
    bool fNumeric = false;     // numeric and date fields compare their values
    bool fEmptyLast = false;   // grouping: an empty number sorts after all numbers (ascending)
    const icu::Collator* fCollator = nullptr;  // text of a field with a language
};

// Sorts the rows [first, last) by the criteria in turn, ties by data-source index.
void Sort(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria);

// Sorts as Sort does when every row of [first, last) is nil or a plain row (none is a group or
// component row, which a sort of the table takes out first) and answers true; answers false
// and leaves the rows as they are otherwise. A flat table is sorted without a pass of its own
// over its rows to find such rows.
bool SortPlainRows(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria);

// Sorts as Sort does and answers where the runs of rows whose field `runField` holds equal
// values (letter case ignored) end, as offsets from `first`, the last being the row count.
// A negative field makes the whole range one run.
std::vector<size_t> SortIntoRuns(TBTableRow** first, TBTableRow** last, const std::vector<Criterion>& criteria,
                                 int32 runField);

// The formatted content of the row's record's field; empty without one.
PMString FieldText(const TBTableRow* row, int32 field);

// Whether the texts are equal without regard to case (their case-folded forms are equal),
// as groups tell their values apart. Makes no copies.
bool SameFolded(const PMString& a, const PMString& b);
bool SameFolded(const std::u16string& a, const std::u16string& b);

}  // namespace TBRowOrder
