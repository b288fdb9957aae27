#include "TBGroupLayoutCommands.h"

#include "TBGroupRun.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"

#include <algorithm>
#include <list>
#include <vector>

namespace {

using RecordIterator = TBGroupRun::RecordIterator;

constexpr double kLayoutTolerance = 1e-8;

// The adjustment is the adjust field recomputed over the records from the sub-group's start
// up to this one, so that it can depend on where the sub-group starts within the run.
double PaginationAdjustment(const TBCommandCall& call, RecordIterator subGroupStart, RecordIterator at)
{
    const PMString& adjustName = call.Param(4);
    ITBField* field = TBGroupRun::RequireField(call, *at, adjustName);
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition) {
        TBEmbeddedCommandParser adjuster(call.fParser.GetProject(), subGroupStart, at + 1, adjustName, 0);
        adjuster.ParseAndExecuteProjectWideCommands(definition->GetCustomFieldContent());
    }
    return field->GetFormattedContent().GetAsDouble();
}

void HandlePaginationGroupings(const TBCommandCall& call)
{
    const double available = call.Param(2).GetAsDouble();
    const bool adjusted = call.Count() > 4 && !call.Param(4).IsEmpty();
    const bool subGrouped = call.Count() > 5 && !call.Param(5).IsEmpty();
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        int32 number = 1;
        double used = 0;
        RecordIterator runStart = first;
        RecordIterator subGroupStart = first;
        PMString subGroupValue;
        for (RecordIterator at = first; at != end;) {
            double size = TBGroupRun::Content(call, *at, call.Param(3)).GetAsDouble();
            if (size > available)
                throw TBError(kTBRecordTooLargeErr, (*at)->GetUniqueIdentifier(), TBGroupRun::Real(size));
            if (subGrouped) {
                const PMString& value = TBGroupRun::Content(call, *at, call.Param(5));
                if (at == runStart) {
                    subGroupValue = value;
                } else if (value != subGroupValue) {
                    subGroupStart = at;
                    subGroupValue = value;
                }
            }
            if (adjusted) size += PaginationAdjustment(call, subGroupStart, at);
            if (used + size <= available + kLayoutTolerance) {
                used += size;
                TBGroupRun::Store(call, *at, TBGroupRun::Integer(number));
                ++at;
                continue;
            }
            // A record that opens a run and still does not fit never will: handling it again
            // would not end.
            if (at == runStart)
                throw TBError(kTBRecordTooLargeErr, (*at)->GetUniqueIdentifier(), TBGroupRun::Real(size));
            used = 0;
            ++number;
            runStart = subGroupStart = at;
            subGroupValue.Clear();
        }
    });
}

void HandleCollatePages(const TBCommandCall& call)
{
    const double pageDepth = call.Param(2).GetAsDouble();
    const double pageWidth = call.Param(3).GetAsDouble();
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        double usedDepth = 0;
        double headerDepth = 0;
        double usedWidth = 0;
        int32 page = 1;
        int32 column = 1;
        for (RecordIterator at = first; at != end; ++at) {
            const double depth = TBGroupRun::Content(call, *at, call.Param(4)).GetAsDouble();
            const double width = TBGroupRun::Content(call, *at, call.Param(5)).GetAsDouble();
            const double header = TBGroupRun::Content(call, *at, call.Param(6)).GetAsDouble();
            const bool newBlock = usedWidth + width > pageWidth;
            const double need = newBlock ? header + depth : header > headerDepth ? header - headerDepth + depth : depth;
            if (usedDepth + need > pageDepth) {
                headerDepth = header;
                usedDepth = need;
                usedWidth = width;
                ++page;
                column = 1;
            } else {
                if (newBlock) {
                    headerDepth = header;
                    usedWidth = width;
                    ++column;
                } else {
                    headerDepth = std::max(header, headerDepth);
                    usedWidth += width;
                }
                usedDepth += need;
            }
            PMString result = TBGroupRun::Integer(page);
            result.Append("-").Append(TBGroupRun::Integer(column));
            TBGroupRun::Store(call, *at, result);
        }
    });
}

// One page of the grid: its cells row by row, each taken or free, with the count of free
// cells and the first free cell so that full pages and full leading rows cost nothing.
struct GridPage {
    std::vector<bool> fTaken;
    int32 fFree;
    int32 fFirstFree = 0;
};

int32 PlaceOnGrid(std::vector<GridPage>& pages, int32 rows, int32 columns, int32 width, int32 height)
{
    const auto fits = [&](const GridPage& page, int32 row, int32 column) {
        if (row + height > rows || column + width > columns) return false;
        for (int32 r = row; r < row + height; ++r)
            for (int32 c = column; c < column + width; ++c)
                if (page.fTaken[static_cast<size_t>(r * columns + c)]) return false;
        return true;
    };
    const auto take = [&](GridPage& page, int32 row, int32 column) {
        for (int32 r = row; r < row + height; ++r)
            for (int32 c = column; c < column + width; ++c) page.fTaken[static_cast<size_t>(r * columns + c)] = true;
        page.fFree -= width * height;
        while (page.fFirstFree < rows * columns && page.fTaken[static_cast<size_t>(page.fFirstFree)]) ++page.fFirstFree;
    };
    for (size_t p = 0; p < pages.size(); ++p) {
        GridPage& page = pages[p];
        if (page.fFree < width * height) continue;
        for (int32 cell = page.fFirstFree; cell < rows * columns; ++cell) {
            if (!fits(page, cell / columns, cell % columns)) continue;
            take(page, cell / columns, cell % columns);
            return static_cast<int32>(p) * rows * columns + cell;
        }
    }
    pages.push_back(GridPage{std::vector<bool>(static_cast<size_t>(rows * columns)), rows * columns});
    take(pages.back(), 0, 0);
    return static_cast<int32>(pages.size() - 1) * rows * columns;
}

void HandleGridLayoutOrder(const TBCommandCall& call)
{
    const int32 rows = call.Param(2).GetAsNumber();
    const int32 columns = call.Param(3).GetAsNumber();
    // A page beyond the 32-bit cell numbering could not be numbered.
    if (rows < 1 || columns < 1 || static_cast<int64>(rows) * columns > (1 << 24))
        throw TBError(1, PMString("Invalid number of rows/columns specified", PMString::kDontTranslateDuringCall),
                      kTrue);
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        std::vector<GridPage> pages;
        std::vector<int32> positions;
        for (RecordIterator at = first; at != end; ++at) {
            const int32 width = TBGroupRun::Content(call, *at, call.Param(4)).GetAsNumber();
            const int32 height = TBGroupRun::Content(call, *at, call.Param(5)).GetAsNumber();
            if (width < 1 || width > columns || height < 1 || height > rows)
                throw TBError(1, PMString("Record out of page bounds", PMString::kDontTranslateDuringCall), kTrue);
            positions.push_back(PlaceOnGrid(pages, rows, columns, width, height));
        }
        for (RecordIterator at = first; at != end; ++at)
            TBGroupRun::Store(call, *at, TBGroupRun::Integer(positions[static_cast<size_t>(at - first)]));
    });
}

// Whole groups placed first fit on pages of two columns of five rows, each group taking as
// many rows of one column as its height; the result is the order in which they were placed.
void HandleGroupPlaces(const TBCommandCall& call)
{
    constexpr int32 kRows = 5;
    constexpr int32 kColumns = 2;
    struct Waiting {
        RecordIterator fFirst;
        RecordIterator fEnd;
        double fHeight;
    };
    TBRecordListCache& cache = call.fParser.GetRecordListCache();
    cache.AddGroupFieldsToDependencyList(call.Param(0));
    std::list<Waiting> waiting;
    const PMString heightName("height");
    for (const TBRecordListGroup& group : cache.GetGroupsFromCache(call.Param(0), PMString())) {
        if (group.fBegin == group.fEnd) continue;
        const double height = TBGroupRun::RequireField(call, *group.fBegin, heightName)->GetContentAsReal().GetValue();
        // A group taller than a page fits nowhere: it gets no place and the rest are numbered
        // as if it were absent.
        if (!(height <= kRows + kLayoutTolerance)) {
            TBGroupRun::StoreOnAll(call, group.fBegin, group.fEnd, PMString());
            continue;
        }
        waiting.push_back(Waiting{group.fBegin, group.fEnd, height});
    }
    bool taken[kColumns][kRows] = {};
    const auto clear = [&] { std::fill(&taken[0][0], &taken[0][0] + kColumns * kRows, false); };
    int32 column = 0;
    int32 row = 0;
    int32 place = 0;
    while (!waiting.empty()) {
        if (!taken[column][row]) {
            const auto fitting = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& group) {
                return row + group.fHeight <= kRows + kLayoutTolerance;
            });
            if (fitting == waiting.end()) {
                clear();
                row = 0;
                continue;
            }
            for (int32 r = row; r < kRows && r < row + fitting->fHeight; ++r) taken[column][r] = true;
            TBGroupRun::StoreOnAll(call, fitting->fFirst, fitting->fEnd, TBGroupRun::Integer(place++));
            waiting.erase(fitting);
        }
        if (column == 0) {
            column = 1;
        } else {
            column = 0;
            if (++row == kRows) {
                clear();
                row = 0;
            }
        }
    }
}

}  // namespace

void TBGroupLayoutCommands::Register(TBCommandHandler* table)
{
    table[73] = &HandlePaginationGroupings;
    table[79] = &HandleCollatePages;
    table[80] = &HandleGroupPlaces;
    table[135] = &HandleGridLayoutOrder;
}
