#pragma once
// Fills a table's body downwards from a block of template rows holding field specifiers:
// each block below is a copy of the template rows, filled with one product's content. Fill
// down takes the products from a wrapper's children in order; SKU fill down finds each
// row's product by the key-field marker the row carries. Made on the stack for one
// operation; the text and cell changes are host commands of the caller's sequence.

#include "TBTagProcessor.h"

#include "base/BaseTypes.h"
#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/PMString.h"
#include "base/TableTypes.h"

class ITableModel;
class ITBProductGroupWrapper;
class ITBProject;
class ITBTagProcessor;
class ITextModel;

class TBFillTable {
public:
    // Finds the record key a key-field marker (in text or on an inline frame) carries.
    class TBFindKeyFieldTagProcessor : public TBTagProcessor {
    public:
        bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                          ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
        bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
        bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
        ~TBFindKeyFieldTagProcessor() override = default;

        bool16 FoundKeyField() const { return fKeyField.empty() ? kFalse : kTrue; }
        PMString GetKeyField() const { return fKeyField; }

    private:
        void Test(const PMString& projectName, const PMString& key, const PMString& fieldName);
        PMString fKeyField;
    };

    TBFillTable(ITableModel* table, const RowRange& rows, const ColRange& columns);
    ~TBFillTable();
    TBFillTable(const TBFillTable&) = delete;
    TBFillTable& operator=(const TBFillTable&) = delete;

    // 0; 1 without a wrapper or table, or when a row could not be cleared, copied or
    // filled (FailedRows() says how many).
    ErrorCode FillDown(ITBProductGroupWrapper* wrapper) const;
    // 0; 1 without a table, or when rows failed as above.
    ErrorCode SKUFillDown(ITBProject* project) const;
    bool16 AnyRowsContainSKUs() const;
    int32 FailedRows() const { return fFailedRows; }

    RowRange GetFillRowRange(ITBProductGroupWrapper* wrapper) const;
    // 0, or 1 when the table or its story is missing; a failed delete stops the row (failed).
    ErrorCode DeleteTextFromAllCellsInRow(int32 row, const ColRange* columns) const;
    // Inserts each source cell's text before the destination cell's; a graphic cell is
    // copied whole. False when the table or its story is missing.
    bool16 CopyAllCellText(int32 sourceRow, int32 destinationRow, const ColRange* columns) const;
    static ErrorCode CopyCell(ITableModel* table, const GridAddress& source, const GridAddress& destination);
    void PopulateWithProductData(ITBTagProcessor* processor, int32 row, const ColRange* columns) const;
    // 0 with the key when exactly one cell of the row carries a key-field marker, else 1.
    ErrorCode FindKeyField(int32 row, PMString& key) const;
    GridArea GetGridArea(int32 row, const ColRange* columns) const;
    ITextModel* QueryTextModel() const;
    bool16 GetCellTextModelStartAndLength(const GridAddress& cell, int32& start, int32& length) const;

private:
    bool IsTemplateRow(int32 row) const { return row >= fRows.start && row < fRows.start + fRows.count; }
    // One row of a fill: cleared and copied from `source` unless it is a template row, then
    // filled; false when a step failed.
    bool FillRow(ITBTagProcessor* processor, int32 row, int32 source, const ColRange* columns) const;

    ITableModel* fTable;  // one reference held
    RowRange fRows;
    ColRange fColumns;
    mutable int32 fFailedRows = 0;
    mutable bool fRowFailed = false;
};
