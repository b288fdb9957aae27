#pragma once
// A matrix table's definition, read from the table's "<matrixtable>" label, and the row and
// column entries it makes of a product's records: a row per distinct value of the rows field
// (a group entry ahead of each group when the rows are grouped), a column per distinct value
// of the columns field. Entries list record wrappers of the population's own tree; rows and
// columns meet where they list the very same wrapper.

#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_set>

// The count of an unbounded range and of an unlimited number of columns.
constexpr int32 kTBMatrixUnbounded = 2147483647;
// What creating a matrix table answers when it deleted the table for having nothing to show.
constexpr ErrorCode kTBMatrixTableDeletedCode = 0xB602;

class ITableModel;
class ITBProductGroupWrapper;
class ITBXMLParser;

// An element, attribute or field name of a matrix label: never translated.
inline PMString TBMatrixName(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// One row or column of a matrix: the records it stands for, in order (borrowed from the tree
// the entries were built from).
struct TBColumnOrRowRecords {
    K2Vector<ITBProductGroupWrapper*> fRecords;
    // A group entry's group name (the field its group groups by); empty for a value entry.
    PMString fName;

    void Add(ITBProductGroupWrapper* record)
    {
        fRecords.push_back(record);
        fSet.insert(record);
    }
    bool Contains(ITBProductGroupWrapper* record) const { return fSet.count(record) != 0; }
    // The first of this entry's records that `other` lists too, or nil.
    ITBProductGroupWrapper* FirstSharedWith(const TBColumnOrRowRecords& other) const;

private:
    std::unordered_set<ITBProductGroupWrapper*> fSet;
};
using TBMatrixEntries = K2Vector<TBColumnOrRowRecords>;

// What a matrix label says of one axis ("rows" or "columns").
struct TBMatrixAxisOptions {
    PMString fField;
    PMString fSortField;
    int32 fSortOption = 0;  // 0 none, 1 ascending, 2 descending
    bool16 fGrouped = kFalse;
    PMString fGroupField;
    int32 fGroupOption = 0;
    PMString fFilterField;  // empty: no filter
    PMString fFilterValue;
    int32 fRangeStart = 0;  // from 0
    int32 fRangeCount = kTBMatrixUnbounded;
};

class TBMatrixTableOptions {
public:
    TBMatrixTableOptions() = default;
    ~TBMatrixTableOptions();
    TBMatrixTableOptions(const TBMatrixTableOptions&) = delete;
    TBMatrixTableOptions& operator=(const TBMatrixTableOptions&) = delete;

    // Reads the label. False, nothing read, when it holds no "matrixtable" element. Throws
    // TBError 0x5356C with the parser's text when the label is no XML; 0x53553 naming a
    // missing "rows" or "columns"; 0x5355C naming an element whose "field" is empty; 0x53554
    // with a sort direction that is neither ascending nor descending; 0x5356A for a table
    // width that is no whole percentage or length; the mapper's rule violation for a missing
    // mandatory attribute. `table` (whose frame a percentage is taken of) may be nil when
    // the label gives no width.
    bool16 Read(const PMString& label, ITableModel* table);

    PMString fTableWidthText;
    PMReal fTableWidth = 0;  // 0 when no width is given
    bool16 fRemoveOuterStroke = kFalse;
    int32 fRemoveInnerSpannedStroke = 0;
    PMString fGroupName;
    PMString fCopyToTable;
    int32 fMaxColumns = kTBMatrixUnbounded;
    int32 fHeaderColumns = 0;
    int32 fHeaderColumnsOnRight = 0;
    bool16 fFixedHeaderWidths = kFalse;
    PMString fEmptyCellStyle;
    PMString fEmptyCellContent;
    TBMatrixAxisOptions fRows;
    TBMatrixAxisOptions fColumns;

    // The "columns" element, for its resizing rules; nil before a successful Read.
    ITBXMLClassMapper* GetColumnsMapper() const { return fColumnsMapper; }

    // The percentage of the frame showing the table, or the length in the table's document.
    static PMReal TableWidthOf(const PMString& text, ITableModel* table);

    // Row and column entries of a wrapper tree.
    // The wrapper itself when its group name is `name`, else the first such group below it,
    // depth first; nil when there is none.
    static ITBProductGroupWrapper* FindGroup(ITBProductGroupWrapper* wrapper, const PMString& name);
    // A new flat group of the tree's records (pre-order), without those whose filter field
    // holds another formatted value than `filterValue`, sorted by the sort field (option 1
    // ascending, 2 descending, 0 not). One reference for the caller.
    static ITBProductGroupWrapper* UngroupWrapper(ITBProductGroupWrapper* wrapper, const PMString& sortField,
                                                  int32 sortOption, const PMString& filterField,
                                                  const PMString& filterValue);
    // A new tree of the tree's filtered records, a group level per field of the group field
    // list, sorted by the group and sort criteria. One reference for the caller.
    static ITBProductGroupWrapper* RegroupWrapper(ITBProductGroupWrapper* wrapper, const PMString& sortField,
                                                  int32 sortOption, const PMString& groupField, int32 groupOption,
                                                  const PMString& filterField, const PMString& filterValue);
    // The tree of one axis: ungrouped or regrouped as its options say. One reference.
    static ITBProductGroupWrapper* QueryAxisTree(ITBProductGroupWrapper* wrapper, const TBMatrixAxisOptions& axis);
    // Appends the entries of one wrapper level and of the groups below it.
    static void BuildRowsOrColumns(TBMatrixEntries& entries, ITBProductGroupWrapper* wrapper, const PMString& field,
                                   bool16 rows);
    // Keeps `count` entries from `start` (from 0); a count of 0 or kTBMatrixUnbounded keeps the rest.
    static void RemoveRowsOrColumns(TBMatrixEntries& entries, int32 start, int32 count);
    // No record of the entry is in any entry of the other axis.
    static bool16 CrossReferenceEmpty(const TBColumnOrRowRecords& entry, const TBMatrixEntries& others);
    // "a", "a-b" or "a+" as bounds (the last up to kTBMatrixUnbounded); empty text 0 to 0.
    static void GetColumnRangeFromString(const PMString& text, int32& lower, int32& upper);

private:
    InterfacePtr<ITBXMLParser> fParser;           // holds the tree the mapper reads
    ITBXMLClassMapper* fColumnsMapper = nullptr;  // one reference
};
