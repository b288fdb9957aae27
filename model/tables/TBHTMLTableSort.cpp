// Sorting the rows and columns of an HTML table. Every comparison here is a strict weak
// order (std::sort needs one): texts equal by the comparison go on to the next column and
// numbers that do not read sort after all others, so no sort runs past its range or loops.

#include "TBHTMLTable.h"

#include "TBError.h"
#include "TBUntranslatable.h"

#include "text/ILanguage.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sorts share the process-wide settings of the table being sorted; a second sort started
// from inside a comparison would overwrite them.
bool gSorting = false;

class SortGuard {
public:
    SortGuard()
    {
        if (gSorting) throw TBError(1, Untranslatable("A table cannot be sorted while another sort is running"), kTrue);
        gSorting = true;
    }
    ~SortGuard() { gSorting = false; }
    SortGuard(const SortGuard&) = delete;
    SortGuard& operator=(const SortGuard&) = delete;
};

bool TypeStartsWith(const PMString& text, const char16_t* prefix)
{
    return text.Units().rfind(prefix, 0) == 0;
}

bool Descending(const PMString& type)
{
    return type.IndexOfWChar(u'-') >= 0;
}

// Text order: the language's collation when there is one, else the host's comparison
// without regard to case.
class TextOrder {
public:
    explicit TextOrder(ILanguage* language)
    {
        if (!language) return;
        UErrorCode status = U_ZERO_ERROR;
        fCollator.reset(icu::Collator::createInstance(icu::Locale(language->GetICULocaleName().GetUTF8String().c_str()),
                                                      status));
        if (U_FAILURE(status)) fCollator.reset();
    }
    // Negative, 0 or positive.
    int Compare(const PMString& a, const PMString& b) const
    {
        if (!fCollator) return a.Compare(kFalse, b);
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString ua(reinterpret_cast<const UChar*>(a.Units().data()), a.CharCount());
        const icu::UnicodeString ub(reinterpret_cast<const UChar*>(b.Units().data()), b.CharCount());
        return fCollator->compare(ua, ub, status);
    }

private:
    std::unique_ptr<icu::Collator> fCollator;
};

// Orders by a and b's numbers: -1 a first, 1 b first, 0 equal; numbers that do not read last
// whatever the direction.
int CompareNumbers(double a, double b, bool descending)
{
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    if (a == b) return 0;
    return (a < b) != descending ? -1 : 1;
}

double NumberOf(const PMString& text)
{
    bool failed = false;
    const double value = text.GetAsDouble(&failed);
    return failed ? std::nan("") : value;
}

// Rows held with a reference each while the list is rewritten.
void PutRows(TBRefCountedList<TBHTMLTableRow>& rows, int32 first, const std::vector<TBHTMLTableRow*>& order)
{
    for (TBHTMLTableRow* row : order) row->AddRef();
    for (size_t i = 0; i < order.size(); ++i) rows.Replace(static_cast<uint32>(first) + static_cast<uint32>(i), order[i]);
    for (TBHTMLTableRow* row : order) row->Release();
}

}  // namespace

void TBHTMLTable::SetSortLanguage(ILanguage* language)
{
    if (language) language->AddRef();
    if (fSortLanguage) fSortLanguage->Release();
    fSortLanguage = language;
}

void TBHTMLTable::SortRowsByColumns(int32 first, int32 end, const K2Vector<int32>& columns,
                                    const K2Vector<PMString>& types)
{
    SortGuard guard;
    if (!fSortFunction.IsEmpty())
        throw TBError(1, Untranslatable("Sorting by a script compare function is not available yet"), kTrue);
    const int32 rowCount = GetRowCount();
    if (first < 0 || first >= rowCount) first = 0;
    if (end < 0 || end > rowCount) end = rowCount;
    if (first >= end) return;

    struct Key {
        enum Kind { kNumber, kText } fKind;
        bool fDescending;
        int32 fColumn;
    };
    std::vector<Key> keys;
    for (size_t k = 0; k < columns.size(); ++k) {
        const PMString type = k < types.size() ? types[k] : PMString("alphanumeric");
        if (TypeStartsWith(type, u"numeric")) keys.push_back({Key::kNumber, Descending(type), columns[k]});
        else if (TypeStartsWith(type, u"alpha")) keys.push_back({Key::kText, Descending(type), columns[k]});
        else
            throw TBError(1, Untranslatable("Sorting by a script compare function is not available yet"), kTrue);
    }
    // The numbers are read once per cell, before the sort.
    for (const Key& key : keys)
        if (key.fKind == Key::kNumber)
            for (int32 r = first; r < end; ++r) {
                Cell& cell = GetCell(key.fColumn, r);
                cell.fSortValue = NumberOf(cell.fText);
            }

    const TextOrder order(fSortLanguage);
    std::vector<TBHTMLTableRow*> rows(fRows.begin() + first, fRows.begin() + end);
    const auto less = [&](TBHTMLTableRow* a, TBHTMLTableRow* b) {
        for (const Key& key : keys) {
            const Cell& ca = a->GetCell(key.fColumn);
            const Cell& cb = b->GetCell(key.fColumn);
            int c = 0;
            if (key.fKind == Key::kNumber) {
                c = CompareNumbers(ca.fSortValue, cb.fSortValue, key.fDescending);
            } else if (ca.fText != cb.fText) {
                c = order.Compare(ca.fText, cb.fText);
                if (key.fDescending) c = -c;
            }
            if (c != 0) return c < 0;
        }
        return false;
    };
    std::sort(rows.begin(), rows.end(), less);
    PutRows(fRows, first, rows);
}

void TBHTMLTable::SortColumnsByRow(int32 row, int32 first, int32 end)
{
    SortGuard guard;
    if (row < 0 || row >= GetRowCount()) return;
    if (!fSortFunction.IsEmpty())
        throw TBError(1, Untranslatable("Sorting by a script compare function is not available yet"), kTrue);
    TBHTMLTableRow* sortRow = fRows.GetAt(static_cast<uint32>(row));
    const int32 columnCount = GetColCount();
    if (first < 0 || first >= columnCount) first = 0;
    if (end < 0 || end > columnCount) end = columnCount;
    end = std::min(end, sortRow->GetCellCount());
    for (int32 i = 0; i < sortRow->GetCellCount(); ++i) sortRow->GetCell(i).fIndex = i;
    if (first >= end) return;

    const bool numeric = fSortType == PMString("numeric");
    const TextOrder order(fSortLanguage);
    auto begin = sortRow->fCells.begin() + first;
    auto stop = sortRow->fCells.begin() + end;
    if (numeric) {
        for (auto cell = begin; cell != stop; ++cell) cell->fSortValue = NumberOf(cell->fText);
        // Ascending runs from the largest value: scripts rely on it.
        const bool largestFirst = fSortAscending != kFalse;
        std::sort(begin, stop, [&](const Cell& a, const Cell& b) {
            return CompareNumbers(a.fSortValue, b.fSortValue, largestFirst) < 0;
        });
    } else {
        const bool descending = fSortAscending == kFalse;
        std::sort(begin, stop, [&](const Cell& a, const Cell& b) {
            const int c = order.Compare(a.fText, b.fText);
            return descending ? c > 0 : c < 0;
        });
    }
    for (int32 r = 0; r < GetRowCount(); ++r) {
        if (r == row) continue;
        TBHTMLTableRow* other = fRows.GetAt(static_cast<uint32>(r));
        const K2Vector<Cell> copy = other->fCells;
        other->fCells.clear();
        for (const Cell& position : sortRow->fCells) {
            const int32 from = position.fIndex;
            other->fCells.push_back(from >= 0 && from < static_cast<int32>(copy.size()) ? copy[static_cast<size_t>(from)]
                                                                                     : Cell());
        }
    }
}

void TBHTMLTable::_SortRowsCustom(int32 first, int32 last, int32 column, const K2Vector<PMString>* values)
{
    SortGuard guard;
    if (!values || first >= last) return;
    first = std::max(first, 0);
    last = std::min(last, GetRowCount() - 1);
    if (first >= last) return;
    // Every text is looked up before a row moves, so a missing one leaves the table as it was.
    std::vector<std::pair<size_t, TBHTMLTableRow*>> rows;
    for (int32 r = first; r <= last; ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        const PMString& text = row->GetCell(column).fText;
        const auto found = std::find(values->begin(), values->end(), text);
        if (found == values->end()) throw TBError(1, Untranslatable(text), kTrue);
        rows.emplace_back(static_cast<size_t>(found - values->begin()), row);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TBHTMLTableRow*> order;
    for (const auto& entry : rows) order.push_back(entry.second);
    PutRows(fRows, first, order);
}
