// Sorting the rows and columns of an HTML table. Every built-in comparison here is a strict
// weak order (std::sort needs one): texts equal by the comparison go on to the next column and
// numbers that do not read sort after all others, so no sort runs past its range or loops.
// A script's compare function promises nothing of the kind and may fail part way: its sorts
// go through SortPositions, which survives any answers and moves nothing until it is done.

#include "TBHTMLTable.h"

#include "ITBLUARuns.h"
#include "TBError.h"
#include "TBUntranslatable.h"

#include "objectmodel/Utils.h"
#include "text/ILanguage.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/sortkey.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::string gSortFunctionName;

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

// The compare of script functions, asked for once per sort.
ITBLUARuns::ScriptCompare ScriptCompareOfSort()
{
    Utils<ITBLUARuns> lua;
    if (!lua) throw TBError(__FILE__, __LINE__);
    return lua->GetScriptCompare();
}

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
        fCollator.reset(
            icu::Collator::createInstance(icu::Locale(language->GetICULocaleName().GetUTF8String().c_str()), status));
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

    // Appends a key whose byte order is this order: equal keys for texts the order holds
    // equal. The keys of a sort go one after the other into `keys`, so that the sort reads one
    // block of memory rather than a string per cell.
    void AppendSortKey(const PMString& text, std::string& keys) const
    {
        const size_t at = keys.size();
        if (fCollator) {
            const auto* units = reinterpret_cast<const UChar*>(text.Units().data());
            const int32_t length = text.CharCount();
            // Most keys take a few bytes per unit; a longer one is written again into room enough.
            const int32_t room = length * 4 + 16;
            keys.resize(at + static_cast<size_t>(room));
            int32_t needed = fCollator->getSortKey(units, length, reinterpret_cast<uint8_t*>(keys.data() + at), room);
            if (needed > room) {
                keys.resize(at + static_cast<size_t>(needed));
                needed = fCollator->getSortKey(units, length, reinterpret_cast<uint8_t*>(keys.data() + at), needed);
            }
            // Without its terminating zero byte, which changes no order.
            keys.resize(at + static_cast<size_t>(needed > 0 ? needed - 1 : 0));
            return;
        }
        // Without a language: the host's comparison without regard to case, as UTF-16 units
        // in big-endian pairs so that byte order is unit order.
        PMString folded(text);
        folded.ToLower();
        keys.reserve(at + static_cast<size_t>(folded.CharCount()) * 2);
        for (char16_t unit : folded.Units()) {
            keys.push_back(static_cast<char>(unit >> 8));
            keys.push_back(static_cast<char>(unit & 0xFF));
        }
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

// A merge sort of the positions [0, count): `less` is asked only about positions in range
// and every position ends up once, whatever it answers. When `less` throws, nothing has
// been handed back.
template <typename Less>
std::vector<size_t> SortPositions(size_t count, const Less& less)
{
    std::vector<size_t> work(count);
    for (size_t i = 0; i < count; ++i) work[i] = i;
    std::vector<size_t> merged(count);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t low = 0; low < count; low += 2 * width) {
            const size_t middle = std::min(low + width, count);
            const size_t high = std::min(low + 2 * width, count);
            size_t left = low;
            size_t right = middle;
            size_t out = low;
            while (left < middle && right < high)
                merged[out++] = less(work[right], work[left]) ? work[right++] : work[left++];
            while (left < middle) merged[out++] = work[left++];
            while (right < high) merged[out++] = work[right++];
        }
        work.swap(merged);
    }
    return work;
}

// A column sort type that names a script function; a "-" at its end, which the script layer
// appends for a descending direction, asks for the function's order reversed.
struct ScriptOrder {
    ScriptOrder(const PMString& type, ITBLUARuns::ScriptCompare compare) : fCompare(compare)
    {
        fName = type.GetUTF8String();
        fDescending = !fName.empty() && fName.back() == '-';
        if (fDescending) fName.pop_back();
    }
    bool Less(const PMString& a, const PMString& b) const
    {
        return fDescending ? fCompare(fName, b, a) != kFalse : fCompare(fName, a, b) != kFalse;
    }
    std::string fName;
    bool fDescending = false;
    ITBLUARuns::ScriptCompare fCompare = nullptr;
};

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
    const int32 rowCount = GetRowCount();
    if (first < 0 || first >= rowCount) first = 0;
    if (end < 0 || end > rowCount) end = rowCount;
    if (!fSortFunction.IsEmpty()) {
        gSortFunctionName = fSortFunction.GetUTF8String();
        SortRowsByScript(first, end, columns);
        return;
    }
    if (first >= end) return;

    struct Key {
        enum Kind { kNumber, kText, kScript } fKind;
        bool fDescending;
        int32 fColumn;
    };
    std::vector<Key> keys;
    std::vector<ScriptOrder> scripts(columns.size(), ScriptOrder(PMString(), nullptr));
    ITBLUARuns::ScriptCompare scriptCompare = nullptr;
    for (size_t k = 0; k < columns.size(); ++k) {
        const PMString type = k < types.size() ? types[k] : PMString("alphanumeric");
        if (TypeStartsWith(type, u"numeric"))
            keys.push_back({Key::kNumber, Descending(type), columns[k]});
        else if (TypeStartsWith(type, u"alpha"))
            keys.push_back({Key::kText, Descending(type), columns[k]});
        else {
            keys.push_back({Key::kScript, false, columns[k]});
            if (!scriptCompare) scriptCompare = ScriptCompareOfSort();
            scripts[k] = ScriptOrder(type, scriptCompare);
        }
    }
    const bool byScript =
        std::any_of(keys.begin(), keys.end(), [](const Key& key) { return key.fKind == Key::kScript; });

    // Each cell's text is turned into a key once, a collation key of the language or the
    // text folded to lower case, so that comparing texts is comparing bytes; numbers are
    // read once per cell.
    const TextOrder order(fSortLanguage);
    const size_t count = static_cast<size_t>(end - first);
    std::vector<TBHTMLTableRow*> rows(fRows.begin() + first, fRows.begin() + end);
    std::vector<std::string> textKeys(keys.size());
    std::vector<std::vector<size_t>> textStarts(keys.size());
    std::vector<std::vector<double>> numberKeys(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].fKind == Key::kText) {
            textKeys[k].reserve(count * 24);
            textStarts[k].reserve(count + 1);
        } else if (keys[k].fKind == Key::kNumber) {
            numberKeys[k].reserve(count);
        }
    }
    for (TBHTMLTableRow* row : rows)
        for (size_t k = 0; k < keys.size(); ++k) {
            // Made before the sort, so that no comparison grows a row under another's text.
            Cell& cell = row->GetCell(keys[k].fColumn);
            if (keys[k].fKind == Key::kNumber) {
                cell.fSortValue = NumberOf(cell.fText);
                numberKeys[k].push_back(cell.fSortValue);
            } else if (keys[k].fKind == Key::kText) {
                textStarts[k].push_back(textKeys[k].size());
                order.AppendSortKey(cell.fText, textKeys[k]);
            }
        }
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k].fKind == Key::kText) textStarts[k].push_back(textKeys[k].size());
    const auto textKey = [&](size_t k, size_t position) {
        return std::string_view(textKeys[k])
            .substr(textStarts[k][position], textStarts[k][position + 1] - textStarts[k][position]);
    };
    // -1, 0 or 1 by the keys from the first on; a script key decides once its texts differ.
    const auto compare = [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const Key& key = keys[k];
            int c = 0;
            if (key.fKind == Key::kNumber) {
                c = CompareNumbers(numberKeys[k][a], numberKeys[k][b], key.fDescending);
            } else if (key.fKind == Key::kText) {
                const int compared = textKey(k, a).compare(textKey(k, b));
                c = key.fDescending ? -compared : compared;
            } else {
                const PMString& textA = rows[a]->GetCell(key.fColumn).fText;
                const PMString& textB = rows[b]->GetCell(key.fColumn).fText;
                if (textA != textB) return scripts[k].Less(textA, textB) ? -1 : 1;
            }
            if (c != 0) return c;
        }
        return 0;
    };
    std::vector<size_t> positions;
    if (byScript) {
        positions = SortPositions(count, [&](size_t a, size_t b) { return compare(a, b) < 0; });
    } else {
        // Most comparisons are decided by the first key's leading bytes, held beside the
        // position so that the sort reads nothing else for them.
        struct Entry {
            uint64_t fLead[2];
            size_t fPosition;
        };
        const bool textFirst = !keys.empty() && keys[0].fKind == Key::kText;
        const bool firstDescending = !keys.empty() && keys[0].fDescending;
        std::vector<Entry> entries(count);
        for (size_t i = 0; i < count; ++i) {
            entries[i] = {{0, 0}, i};
            if (!textFirst) continue;
            const std::string_view key = textKey(0, i);
            for (size_t byte = 0; byte < std::min<size_t>(key.size(), 16); ++byte)
                entries[i].fLead[byte / 8] |= static_cast<uint64_t>(static_cast<uint8_t>(key[byte]))
                                              << (56 - 8 * (byte % 8));
        }
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            for (int half = 0; half < 2; ++half)
                if (a.fLead[half] != b.fLead[half]) return (a.fLead[half] < b.fLead[half]) != firstDescending;
            return compare(a.fPosition, b.fPosition) < 0;
        });
        positions.reserve(count);
        for (const Entry& entry : entries) positions.push_back(entry.fPosition);
    }
    if (!fRows.Permute(static_cast<uint32>(first), positions)) throw TBError(__FILE__, __LINE__);
}

// The first sort column whose texts differ decides by the script's function; its
// direction is the function's business.
void TBHTMLTable::SortRowsByScript(int32 first, int32 end, const K2Vector<int32>& columns)
{
    if (first >= end) return;
    const ITBLUARuns::ScriptCompare compare = ScriptCompareOfSort();
    const size_t count = static_cast<size_t>(end - first);
    std::vector<TBHTMLTableRow*> rows(fRows.begin() + first, fRows.begin() + end);
    for (TBHTMLTableRow* row : rows)
        for (int32 column : columns) row->GetCell(column);
    const std::vector<size_t> positions = SortPositions(count, [&](size_t a, size_t b) {
        for (int32 column : columns) {
            const PMString& textA = rows[a]->GetCell(column).fText;
            const PMString& textB = rows[b]->GetCell(column).fText;
            if (textA != textB) return compare(gSortFunctionName, textA, textB) != kFalse;
        }
        return false;
    });
    if (!fRows.Permute(static_cast<uint32>(first), positions)) throw TBError(__FILE__, __LINE__);
}

void TBHTMLTable::SortColumnsByRow(int32 row, int32 first, int32 end)
{
    SortGuard guard;
    if (row < 0 || row >= GetRowCount()) return;
    TBHTMLTableRow* sortRow = fRows.GetAt(static_cast<uint32>(row));
    const int32 columnCount = GetColCount();
    if (first < 0 || first >= columnCount) first = 0;
    if (end < 0 || end > columnCount) end = columnCount;
    end = std::min(end, sortRow->GetCellCount());
    for (int32 i = 0; i < sortRow->GetCellCount(); ++i) sortRow->GetCell(i).fIndex = i;
    if (first >= end) return;

    const bool numeric = fSortType == PMString("numeric");
    const TextOrder order(fSortLanguage);
    auto begin = sortRow->EditCells().begin() + first;
    auto stop = sortRow->EditCells().begin() + end;
    if (!fSortFunction.IsEmpty()) {
        gSortFunctionName = fSortFunction.GetUTF8String();
        const ITBLUARuns::ScriptCompare compare = ScriptCompareOfSort();
        const std::vector<size_t> positions = SortPositions(static_cast<size_t>(end - first), [&](size_t a, size_t b) {
            return compare(gSortFunctionName, begin[static_cast<std::ptrdiff_t>(a)].fText,
                           begin[static_cast<std::ptrdiff_t>(b)].fText) != kFalse;
        });
        std::vector<Cell> sorted;
        sorted.reserve(positions.size());
        for (size_t position : positions) sorted.push_back(begin[static_cast<std::ptrdiff_t>(position)]);
        std::copy(sorted.begin(), sorted.end(), begin);
    } else if (numeric) {
        // The numbers are held beside the positions: a cell's copy does not carry its sort
        // value, so cells sorted by it in place would compare against stale values.
        std::vector<std::pair<double, size_t>> keyed;
        keyed.reserve(static_cast<size_t>(end - first));
        for (auto cell = begin; cell != stop; ++cell)
            keyed.emplace_back(NumberOf(cell->fText), static_cast<size_t>(cell - begin));
        // Ascending runs from the smallest value, as rows sort and as alphanumeric columns do.
        const bool largestFirst = fSortAscending == kFalse;
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return CompareNumbers(a.first, b.first, largestFirst) < 0;
        });
        std::vector<Cell> sorted;
        sorted.reserve(keyed.size());
        for (const auto& entry : keyed) sorted.push_back(begin[static_cast<std::ptrdiff_t>(entry.second)]);
        std::copy(sorted.begin(), sorted.end(), begin);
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
        const K2Vector<Cell>& copy = other->GetCells();
        K2Vector<Cell> moved;
        moved.reserve(sortRow->GetCells().size());
        for (const Cell& position : sortRow->GetCells()) {
            const int32 from = position.fIndex;
            moved.push_back(from >= 0 && from < static_cast<int32>(copy.size()) ? copy[static_cast<size_t>(from)]
                                                                                : Cell());
        }
        other->SetCells(std::move(moved));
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
    std::vector<std::pair<size_t, size_t>> rows;
    for (int32 r = first; r <= last; ++r) {
        const PMString& text = fRows.GetAt(static_cast<uint32>(r))->GetCell(column).fText;
        const auto found = std::find(values->begin(), values->end(), text);
        if (found == values->end()) throw TBError(1, Untranslatable(text), kTrue);
        rows.emplace_back(static_cast<size_t>(found - values->begin()), static_cast<size_t>(r - first));
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> positions;
    for (const auto& entry : rows) positions.push_back(entry.second);
    if (!fRows.Permute(static_cast<uint32>(first), positions)) throw TBError(__FILE__, __LINE__);
}
