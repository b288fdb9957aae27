#pragma once
// The table of a tabular field (see ITBTabularData): rows holding one reference on each
// cell, the table holding one on each row. Rows may differ in length. The project, record
// and field are plain pointers: the owning field outlives its table.

#include "ITBCellFormattingOptions.h"
#include "ITBTabularData.h"
#include "TBHTMLTableCell.h"
#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"

class ITBTableAttributeUtils;
class ITableModel;

#include <map>
#include <vector>
#include <utility>

class TBTabularData : public TTBRefCountedObject<ITBTabularData> {
public:
    // A cell's raw data and its processed content.
    class DynamicCell : public TTBRefCountedObject<ITBTabularData::ICell> {
    public:
        DynamicCell() = default;

        eContentType GetContentType() const override { return kDynamic; }
        const PMString& GetContent() const override { return fContent; }
        void ReadWrite_ToFormattedContentFile(IPMStream* stream) override;
        bool16 Matches(const TBProjectProductFieldString& reference) const override;
        void SetData(const PMString& data) override;
        const PMString& GetData() const override { return fData; }
        // Whoever takes the content to change it changes the table.
        PMString& GetProcessedContent() override
        {
            NoteChange();
            return fContent;
        }
        bool16 IsDataEmpty() const override { return fData.IsEmpty(); }
        int32 InsertContent(ITBTabularData* table, ITextModel* story, int32 index) override;
        // Fills the cell text [start, end) (the cell's closing character excluded) again when it
        // holds just the field InsertContent would put at `start`, its markers saying what they
        // would say: the content between them is replaced and the markers, with the placement
        // they count, stay. kFalse, with nothing changed, when the text is anything else.
        bool16 RefillContent(ITBTabularData* table, ITextModel* story, int32 start, int32 end);
        // Applies the cell's formatting options to the table cell. Cell styles, strokes, sizes
        // and fills need the table attribute utilities, which are not there yet: options that
        // ask for them are not applied.
        void ApplyFormattingOptions(ITableModel* table, const GridAddress& address);

        // Takes the HTML cell's options (shared), spans, content and flags.
        void Ingest(TBHTMLTableCell& cell);
        // A new cell with the same state, spans, options (shared), command, IDs and contents.
        DynamicCell* Copy() const;

    private:
        PMString fData;
        PMString fContent;
    };

    class Row : public TTBRefCountedObject<ITBTabularData::IRow> {
    public:
        int32 CellCount() const override { return fCells.Length(); }
        ICell* FindCell(const PMString& content) const override;
        int32 FindCellIndex(const PMString& content) const override;
        ICell* GetCell(int32 index) const override;
        ICell* GetCell(int32 index, ICell::eContentType type) override;
        ICell* AddCell() override;
        ICell* const* begin() const override { return fCells.begin(); }
        ICell* const* end() const override { return fCells.end(); }
        void RemoveCell(int32 index) override;
        ICell* GetCellAt(int32 index) const override { return GetCell(index); }
        int32 IndexOf(const ICell* cell) const override;
        bool16 HasSelectedCells() const override;
        bool16 CellsMarkedAsHidden() const override;

        // Puts `cell` at the index (the row must be long enough), one reference.
        void ReplaceCell(int32 index, ICell* cell)
        {
            fCells.Replace(static_cast<uint32>(index), cell);
            NoteChange();
        }

    private:
        friend class TBTabularData;
        TBRefCountedList<ITBTabularData::ICell> fCells;
    };

    static constexpr int32 kDefaultFieldIDType = kColumnNumber;
    static constexpr int32 kDefaultRecordIDType = kRowNumber;

    TBTabularData() = default;
    ~TBTabularData() override;
    TBTabularData(const TBTabularData&) = delete;
    TBTabularData& operator=(const TBTabularData&) = delete;

    int32 Initialize_Delimited(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                               ITBField* field, const WideString& rowSeparator, const WideString& columnSeparator,
                               const WideString& content, int16, PMString& error) override;
    int32 Initialize_XML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                         ITBField* field, const WideString& stylesheet, const WideString& content, int16,
                         PMString& error) override;
    int32 Initialize_HTML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                          ITBField* field, const WideString& content, int16, PMString& error) override;
    void Initialize_ErrorContent(PMString& message) override;
    int32 Initialize_DataSource(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                ITBField* field, int16, PMString& error) override;
    int32 Initialize_LUA(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition, ITBField* field,
                         int16, PMString& error) override;
    int32 Initialize_CustomField(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& script,
                                 Variables* variables, int16, PMString& error) override;
    int32 Initialize_TBHTMLTable(ITBProject* project, ITBRecord* record, ITBField* field,
                                 ITBHTMLTable* table) override;

    bool16 ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                     TBProjectProductField& out) override;
    void RemoveAllRows() override
    {
        fRows.EmptyList();
        NoteChange();
    }
    IRow* GetRow(int32 index) override;
    ICell* GetCell(int32 row, int32 col) const override;
    ICell* GetCell(int32 row, int32 col, ICell::eContentType type) override;
    bool16 CanGetCell(int32 row, int32 col) const override;
    void RebuildCommands(const ITBFieldDefinition* definition) override;
    int32 GetHeaderBodyFooterCount(int32& header, int32& body, int32& footer) override;
    int32 RowCount() const override { return fRows.Length(); }
    int32 ColCount() const override;
    void AddRow(IRow* row) override
    {
        fRows.Append(row);
        NoteChange();
    }
    void ClearCellState(int32 mask) override;
    void AddCellState(int32 mask) override;
    bool16 RemoveEmptyColumns() override;
    void CopyColumn(int32 from, int32 to) override;
    void RemoveColumn(int32 col) override;
    void RemoveHidden() override;
    bool16 IsColumnHidden(int32 col) const override;
    void SetCellIDTypes(int32 fieldIDType, int32 recordIDType) override;
    ICell* GetCellByID(const PMString& fieldID, const PMString& recordID) override;
    ICell* MatchCellByID(const PMString* fieldID, const PMString* recordID) override;
    bool16 GetComputedFieldCommandIDs(const PMString& command, PMString& fieldID, PMString& recordID) override
    {
        return _GetComputedFieldCommandIDs(command, fieldID, recordID);
    }
    PMString GetComputedFieldCommand(const PMString& fieldID, const PMString& recordID) override
    {
        return _GetComputedFieldCommand(fieldID, recordID);
    }
    PMString GetComputedFieldCommand(ICell* cell) override;

    void SetProject(ITBProject* project) override { fProject = project; }
    void SetRecord(ITBRecord* record) override { fRecord = record; }
    void SetField(ITBField* field) override { fField = field; }
    ITBProject* GetProject() const override { return fProject; }
    ITBRecord* GetRecord() const override { return fRecord; }
    ITBField* GetField() const override { return fField; }

    ITBHTMLTable* QueryHTMLTable() override;
    bool16 Contains(const TBProjectProductFieldString& reference) override;
    ICell* FindByCommand(const PMString& command) override;
    void ClipToField(const PMString& fieldID) override;
    void ClipToRecordID(const PMString& recordID) override;
    const PMString& GetTableStyle() const override { return fTableStyle; }
    void SetTableStyle(const PMString& style) override { fTableStyle = style; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    IRow* FindRowByColumnContent(const PMString& text, int32 col) override;
    void ApplyLocalUpdates() override;
    void ReadWrite_ToFormattedContentFile(IPMStream* stream) override;
    void JoinTable(ITBTabularData* other) override;
    void AppendBelow(ITBTabularData* other, int16 first) override;
    void IngestTable(ITBHTMLTable* table) override { Ingest(table); }
    void SetAttachedObject(IPMUnknown* object) override;
    IPMUnknown* GetAttachedObject() const override { return fAttachedObject; }
    int32 CreateHash(PMString& out) override;
    // The rows may be changed through the list at any time later: this table's commands are
    // made again at every rebuild from then on.
    TBRefCountedList<IRow>& GetRows() override
    {
        fRowsHandedOut = kTrue;
        NoteChange();
        return fRows;
    }
    void GetFilteredRowList(int32 col, const PMString& pattern, TBRefCountedList<IRow>& out) override;
    void SetRows(const TBRefCountedList<IRow>& rows) override
    {
        fRows = rows;
        NoteChange();
    }
    ITBTabularData* QueryFilterTabularData(int32 col, const PMString& pattern) override;
    bool16 ResolveLinkedField(ICell* cell, TBProjectRecordHelper& out) override;
    ICell* ResolveLinkedField(const TBProjectRecordHelper& target) override;
    void Reset() override;
    const K2Vector<TBTableColumnOptions>& GetColumnOptions() const override { return fColumnOptions; }
    ITBTabularData* QuerySelection() override;
    ITableModel* QueryNewTable(ITextModel* story, int32 index) override;
    int32 PopulateTable(ITableModel* table, ITBTablePopulationData* populationData, int16 deleteContent,
                        int32& populatedCells) override;
    int32 PopulateTableHorizontally(ITableModel* table, ITBTablePopulationData* populationData,
                                    int16 deleteContent) override;
    int32 PopulateTableProtoype(ITableModel* table, ITBTablePopulationData* populationData,
                                PMString& errorMessage) override;
    int32 PopulateTableProtoypeByColumn(ITableModel* table, ITBTablePopulationData* populationData,
                                        PMString& errorMessage) override;
    // The product template fills the field specifiers of the table for the record's
    // product, as its wrapper factory makes it; throws TBError without them.
    void FillProtoypeSpecifiers(ITableModel* table);

    // Table cell address to (record ID, field ID) of the tabular cell it shows.
    using CellIDMap = std::map<GridAddress, std::pair<PMString, PMString>>;
    // Points the field markers of `tableRowCount` table rows from `tableRow` on at data rows
    // from `dataRow` on, `rowsPerDataRow` table rows per data row; table rows past the
    // `dataRowCount` data rows take the data row just past them. 0.
    int32 RelinkTableContentByRow(ITableModel* table, int32 tableRow, int32 tableRowCount, int32 dataRow,
                                  int32 dataRowCount, CellIDMap& cellIDs, int32 rowsPerDataRow);
    // Merges and formats every table cell of the map as its tabular cell asks. 1.
    int32 ApplyCellOptions(ITableModel* table, const CellIDMap& cellIDs);
    // The body rows, from the first, populated with a group.
    int32 CountBodyRowsFlaggedAsGroup(ITableModel* table);
    // Merges the table area the cell spans from `address` when a span exceeds 1 and the
    // host allows it; answers how many table columns the merge took away.
    static int32 MergeSpan(ITableModel* table, const GridAddress& address, const ICell* cell);
    // Stores the data's column options on the table's columns, but for columns whose width
    // option is 0.
    int32 ApplyColumnOptions(ITableModel* table);
    // Merges the cells of the header, body and footer rows as their merge options ask.
    static void MergeSections(ITableModel* table, ITBTableAttributeUtils* attributes);
    // Fills `rowCount` table rows from `tableRow` on with the data rows from `dataRow` on
    // (every one from `dataRow` when `designRows` is set). 0, or 1 without the table's story.
    // `kept`, when given, flags the cells of the rows from `tableRow` on (as DeleteCellContent
    // sets them) whose text stayed: each is filled again in place or emptied first.
    int32 PopulateTableRows_Range(ITableModel* table, int32 tableRow, int32 dataRow, int32 rowCount,
                                  int16 deleteContent, int32& populatedCells, int16 designRows,
                                  std::vector<char>* kept = nullptr);
    // Deletes the text of every cell anchored in the area, up to its closing character. With
    // `kept`, the cells whose whole text is one field of this data's record and field keep it
    // (their flag set, row by row over the area's columns) for the population to fill again.
    int32 DeleteCellContent(ITableModel* table, const GridArea& area, std::vector<char>* kept = nullptr);
    // Applies the table style named by the data to the table; 1 when the document has no table styles.
    int32 ApplyTableStyle(ITableModel* table);
    // Whether any cell spans more than one row or column, or is covered by one that does.
    bool HasSpans();

    // The table column of a data column while populating: every earlier data column merged
    // away (in `removed`) moves it one to the left; -1 when it was merged away itself.
    static int32 GetColumnIndex(int32 dataColumn, const K2Vector<int32>& removed);

    // Releases the old object, takes a reference on the new one.
    void SetAttachedData(ITBRefCountedObject* data);
    // One identification rule for the cell at (row, col), appended to or put into `out`.
    void GetCellID(int32 idType, PMString& out, int32 col, int32 row);

    // The field and record ID types of the definition's tabular settings.
    void Setup(const ITBFieldDefinition* definition);
    // The cell's IDs by the table's two rules; false with both empty when the cell is not here.
    bool16 GetCellID(ICell* cell, PMString& fieldID, PMString& recordID);
    // The IDs of the cell at (row, col), for walks that know where they are: finding a cell
    // by its object walks the rows.
    void GetCellIDAt(int32 row, int32 col, PMString& fieldID, PMString& recordID);
    bool16 FindCell(const ICell* cell, int32& row, int32& col) const;
    // The inverse of one rule: sets `col` or `row` when the ID is found.
    void GetCellCoordinate(int32 idType, const PMString& id, int32& col, int32& row);
    // Pads every row to ColCount.
    void SquareUp();
    void Ingest(ITBHTMLTable* table);
    // IDs and command of every cell; with `runEmbeddedCommands` the content's embedded
    // commands are run for the record.
    void InitializeCellInternals(ITBProject* project, ITBRecord* record, int16 runEmbeddedCommands);
    void Write_ForCheckState(IPMStream* stream);
    int32 GetFieldIDType() const { return fFieldIDType; }
    int32 GetRecordIDType() const { return fRecordIDType; }
    bool16 IsFieldBound() const { return fFieldBound; }
    void SetFieldBound(bool16 bound) { fFieldBound = bound; }

    // The count of tabular text changes when a field last filled the table (TBField keeps it).
    void SetTextRevision(uint64 revision) { fTextRevision = revision; }
    uint64 GetTextRevision() const { return fTextRevision; }

    // Every change of any table's rows, cells or cell contents moves the count on. Rows and
    // cells are shared between tables (a selection or a filtered table holds the same ones),
    // so a cell cannot tell which tables it changes: one count for all makes a table's
    // commands again after any change, never serving ones made before it.
    static void NoteChange();
    static uint64 GetChangeCount();

    static PMString _GetComputedFieldCommand(const PMString& fieldID, const PMString& recordID);
    static bool16 _GetComputedFieldCommandIDs(const PMString& command, PMString& fieldID, PMString& recordID);

private:
    // The common tail of the initialisers: the definition's Lua post-processing (when a
    // definition is given), Ingest, cell internals and local updates.
    void FinishFromHTMLTable(const ITBFieldDefinition* definition, ITBHTMLTable* table);
    void IngestAndInitialise(ITBHTMLTable* table);
    // Turns a failure into the error table; answers its code.
    int32 Fail(int32 code, const PMString& message, PMString* error);

    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    TBRefCountedList<ITBTabularData::IRow> fRows;
    int32 fFieldIDType = kDefaultFieldIDType;
    int32 fRecordIDType = kDefaultRecordIDType;
    K2Vector<TBTableColumnOptions> fColumnOptions;
    bool16 fFieldBound = kTrue;
    PMString fTableStyle;
    PMString fScriptLabel;
    IPMUnknown* fAttachedObject = nullptr;
    int32 fReserved = 0;
    ITBRefCountedObject* fAttachedData = nullptr;
    uint64 fTextRevision = 0;
    // What the cells' commands were last made from: the change count and the ID types then.
    bool16 fCommandsMade = kFalse;
    bool16 fRowsHandedOut = kFalse;
    uint64 fCommandsChangeCount = 0;
    int32 fCommandsFieldIDType = kDefaultFieldIDType;
    int32 fCommandsRecordIDType = kDefaultRecordIDType;
};
