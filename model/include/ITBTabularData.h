#pragma once
// The table of a tabular field: rows of cells, each with its raw data and processed
// content, state, spans and identification. Columns are treated like fields and rows like
// records: every cell gets a field ID and a record ID by one of the identification rules,
// and the command TABLESTR('field ID','record ID') that names it to the field command
// language, the document markers and the update machinery.

#include "TBLUARunValues.h"
#include "ITBRefCountedObject.h"
#include "TBTableColumnOptions.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

class IPMStream;
class ITableModel;
class ITBTablePopulationData;
class ITextModel;
class IPMUnknown;
class ITBCellFormattingOptions;
class ITBField;
class ITBFieldDefinition;
class ITBHTMLTable;
class ITBProject;
class ITBRecord;
class TBHTMLTable;
class TBProjectProductField;
class TBProjectProductFieldString;
class TBProjectRecordHelper;

template <class T>
class TBRefCountedList;

class ITBTabularData : public ITBRefCountedObject {
public:
    // Cell state bits (2 and 128 are not used).
    enum eCellState : int32 {
        kCellSelected = 1,
        kCellHeader = 4,
        kCellError = 8,
        kCellImage = 16,
        kCellHidden = 32,
        kCellUpdatedByUser = 64,
        kCellFooter = 256,
    };

    // How a cell's field ID or record ID is formed from its place (r, c) in a table of N
    // rows and M columns: the column or row number, or the content of another cell.
    enum eCellIDType : int32 {
        kColumnNumber = 0,        // c
        kFirstRowContent = 1,     // (0, c)
        kLastRowContent = 2,      // (N-1, c)
        kRowNumber = 3,           // r
        kFirstColumnContent = 4,  // (r, 0)
        kLastColumnContent = 5,   // (r, M-1)
        kSecondRowContent = 6,
        kSecondLastRowContent = 7,
        kSecondColumnContent = 8,
        kSecondLastColumnContent = 9,
        kThirdRowContent = 10,
        kThirdLastRowContent = 11,
        kThirdColumnContent = 12,
        kThirdLastColumnContent = 13,
    };

    class ICell : public ITBRefCountedObject {
    public:
        enum eContentType : int32 { kDynamic = 0, kStatic = 1 };

        ICell() = default;
        ICell(const ICell&) = delete;
        ICell& operator=(const ICell&) = delete;
        ~ICell() override;

        virtual eContentType GetContentType() const = 0;
        // The processed content: the data with the replacement pairs applied, possibly
        // replaced by the result of embedded commands. Everything that reads a cell reads it.
        virtual const PMString& GetContent() const = 0;
        virtual void ReadWrite_ToFormattedContentFile(IPMStream* stream) = 0;
        bool16 IsStatic() const { return GetContentType() == kStatic; }
        bool16 IsDynamic() const { return GetContentType() == kDynamic; }
        // The cell's command equals the reference's command.
        virtual bool16 Matches(const TBProjectProductFieldString& reference) const = 0;
        // Sets the raw data and the processed content (the data with the formatting
        // options' replacement pairs applied).
        virtual void SetData(const PMString& data) = 0;
        virtual const PMString& GetData() const = 0;
        // The processed content, for callers that replace it.
        virtual PMString& GetProcessedContent() = 0;
        virtual bool16 IsDataEmpty() const = 0;

        const PMString& GetCommand() const { return fCommand; }
        void SetCommand(const PMString& command) { fCommand = command; }
        const PMString& GetRecordID() const { return fRecordID; }
        void SetRecordID(const PMString& id) { fRecordID = id; }
        const PMString& GetFieldID() const { return fFieldID; }
        void SetFieldID(const PMString& id) { fFieldID = id; }

        int32 GetState() const { return fState; }
        bool16 HasState(int32 mask) const { return (fState & mask) != 0; }
        void AddState(int32 mask) { fState |= mask; }
        void ClearState(int32 mask) { fState &= ~mask; }
        // Puts the cell's content between a new field start and end marker at `index` of the
        // story (a table cell's text), with the cell's command as the start marker's data,
        // and counts the placement. 0, or 1 when the table has no project, record or field
        // or the markers cannot be made.
        virtual int32 InsertContent(ITBTabularData* table, ITextModel* story, int32 index) = 0;

        // Covered by a neighbour's span.
        bool16 IsCovered() const { return fColSpan == 0 || fRowSpan == 0; }
        int16 GetColSpan() const { return fColSpan; }
        void SetColSpan(int16 span) { fColSpan = span; }
        int16 GetRowSpan() const { return fRowSpan; }
        void SetRowSpan(int16 span) { fRowSpan = span; }

        // Borrowed; nil until set. Setting shares the options (one reference).
        ITBCellFormattingOptions* GetFormattingOptions() const { return fFormattingOptions; }
        void SetFormattingOptions(ITBCellFormattingOptions* options);

    protected:
        int32 fState = 0;
        int16 fColSpan = 1;
        int16 fRowSpan = 1;
        int32 fReserved = 100;
        ITBCellFormattingOptions* fFormattingOptions = nullptr;
        PMString fCommand;
        PMString fRecordID;
        PMString fFieldID;
    };

    class IRow : public ITBRefCountedObject {
    public:
        virtual int32 CellCount() const = 0;
        // The first cell whose content equals the text, or nil.
        virtual ICell* FindCell(const PMString& content) const = 0;
        virtual int32 FindCellIndex(const PMString& content) const = 0;
        // Nil outside the row.
        virtual ICell* GetCell(int32 index) const = 0;
        // Appends empty cells until the index exists; nil for a negative index.
        virtual ICell* GetCell(int32 index, ICell::eContentType type) = 0;
        virtual ICell* AddCell() = 0;
        virtual ICell* const* begin() const = 0;
        virtual ICell* const* end() const = 0;
        virtual void RemoveCell(int32 index) = 0;
        virtual ICell* GetCellAt(int32 index) const = 0;
        virtual int32 IndexOf(const ICell* cell) const = 0;
        virtual bool16 HasSelectedCells() const = 0;
        // At least one cell and every cell hidden.
        virtual bool16 CellsMarkedAsHidden() const = 0;
    };

    using Variables = K2Vector<TBLUARunValues::Variable>;

    // Building from a source: 0 on success, otherwise the code of the error that stopped it,
    // with its text in `error` and the table turned into the error table. The int16
    // arguments have no effect.
    virtual int32 Initialize_Delimited(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                       ITBField* field, const WideString& rowSeparator,
                                       const WideString& columnSeparator, const WideString& content, int16,
                                       PMString& error) = 0;
    virtual int32 Initialize_XML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                 ITBField* field, const WideString& stylesheet, const WideString& content, int16,
                                 PMString& error) = 0;
    virtual int32 Initialize_HTML(const ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                  ITBField* field, const WideString& content, int16, PMString& error) = 0;
    // Every row removed; each non-empty line of the message (lines end at a carriage
    // return) becomes the first cell of a row, flagged kCellError.
    virtual void Initialize_ErrorContent(PMString& message) = 0;
    virtual int32 Initialize_DataSource(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                        ITBField* field, int16, PMString& error) = 0;
    virtual int32 Initialize_LUA(ITBProject* project, ITBRecord* record, ITBFieldDefinition* definition,
                                 ITBField* field, int16, PMString& error) = 0;
    virtual int32 Initialize_CustomField(ITBProject* project, ITBRecord* record, ITBField* field,
                                         const PMString& script, Variables* variables, int16, PMString& error) = 0;
    virtual int32 Initialize_TBHTMLTable(ITBProject* project, ITBRecord* record, ITBField* field,
                                         ITBHTMLTable* table) = 0;

    // `source` names this table's tabular field (project, record, field of type tabular);
    // `out` gets the project, record and field that the cell of `command` took its content
    // from, as the cell's linked field names them. False leaves `out` alone.
    virtual bool16 ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                             TBProjectProductField& out) = 0;
    virtual void RemoveAllRows() = 0;
    // Appends empty rows until the index exists; nil for a negative index.
    virtual IRow* GetRow(int32 index) = 0;
    // Nil when the row or the column is outside the row's cells.
    virtual ICell* GetCell(int32 row, int32 col) const = 0;
    // Creates the row and the cells up to it; nil for a negative index.
    virtual ICell* GetCell(int32 row, int32 col, ICell::eContentType type) = 0;
    virtual bool16 CanGetCell(int32 row, int32 col) const = 0;
    // Applies the definition's identification rules and recomputes every cell's IDs and
    // command.
    virtual void RebuildCommands(const ITBFieldDefinition* definition) = 0;
    // Rows by their first cell: header, else footer, else body. Answers the total.
    virtual int32 GetHeaderBodyFooterCount(int32& header, int32& body, int32& footer) = 0;
    virtual int32 RowCount() const = 0;
    // The longest row's cell count.
    virtual int32 ColCount() const = 0;
    virtual void AddRow(IRow* row) = 0;
    virtual void ClearCellState(int32 mask) = 0;
    virtual void AddCellState(int32 mask) = 0;
    // Removes the columns in which every uncovered cell has empty data.
    virtual bool16 RemoveEmptyColumns() = 0;
    virtual void CopyColumn(int32 from, int32 to) = 0;
    virtual void RemoveColumn(int32 col) = 0;
    // Removes hidden rows, then hidden columns.
    virtual void RemoveHidden() = 0;
    virtual bool16 IsColumnHidden(int32 col) const = 0;
    virtual void SetCellIDTypes(int32 fieldIDType, int32 recordIDType) = 0;
    // The cell whose field ID and record ID are these, found through the identification
    // rules; nil when either is not found.
    virtual ICell* GetCellByID(const PMString& fieldID, const PMString& recordID) = 0;
    // The first cell (row by row) whose computed field ID, or else record ID, is the one given.
    virtual ICell* MatchCellByID(const PMString* fieldID, const PMString* recordID) = 0;
    virtual bool16 GetComputedFieldCommandIDs(const PMString& command, PMString& fieldID, PMString& recordID) = 0;
    virtual PMString GetComputedFieldCommand(const PMString& fieldID, const PMString& recordID) = 0;
    virtual PMString GetComputedFieldCommand(ICell* cell) = 0;

    virtual void SetProject(ITBProject* project) = 0;
    virtual void SetRecord(ITBRecord* record) = 0;
    virtual void SetField(ITBField* field) = 0;
    virtual ITBProject* GetProject() const = 0;
    virtual ITBRecord* GetRecord() const = 0;
    virtual ITBField* GetField() const = 0;

    // A new HTML table of the cells, with one reference for the caller.
    virtual ITBHTMLTable* QueryHTMLTable() = 0;
    // Whether a cell of this table (standing for the reference's project, record and field)
    // has the reference's command.
    virtual bool16 Contains(const TBProjectProductFieldString& reference) = 0;
    virtual ICell* FindByCommand(const PMString& command) = 0;
    // Each row keeps only its cells of that field ID; rows left empty go.
    virtual void ClipToField(const PMString& fieldID) = 0;
    // Only the rows whose first cell has that record ID stay.
    virtual void ClipToRecordID(const PMString& recordID) = 0;
    virtual const PMString& GetTableStyle() const = 0;
    virtual void SetTableStyle(const PMString& style) = 0;
    virtual const PMString& GetScriptLabel() const = 0;
    virtual void SetScriptLabel(const PMString& label) = 0;
    // The first row with a cell at `col` whose content, without surrounding white space,
    // equals the text.
    virtual IRow* FindRowByColumnContent(const PMString& text, int32 col) = 0;
    // Cells get the content the project keeps as local updates from the document.
    virtual void ApplyLocalUpdates() = 0;
    virtual void ReadWrite_ToFormattedContentFile(IPMStream* stream) = 0;
    // Appends the other table's non-key columns to the right, rows matched on column 0.
    virtual void JoinTable(ITBTabularData* other) = 0;
    // Appends the other table's rows from `first` on below this table's.
    virtual void AppendBelow(ITBTabularData* other, int16 first) = 0;
    virtual void IngestTable(ITBHTMLTable* table) = 0;
    // One reference held while attached.
    virtual void SetAttachedObject(IPMUnknown* object) = 0;
    virtual IPMUnknown* GetAttachedObject() const = 0;
    // A fingerprint of the shape and processed contents: 0, or 2 when no stream could be made.
    virtual int32 CreateHash(PMString& out) = 0;
    virtual TBRefCountedList<IRow>& GetRows() = 0;
    // Header and footer rows, and the body rows whose cell at `col` matches the pattern.
    virtual void GetFilteredRowList(int32 col, const PMString& pattern, TBRefCountedList<IRow>& out) = 0;
    // Replaces the rows by the other list's (shared).
    virtual void SetRows(const TBRefCountedList<IRow>& rows) = 0;
    // A new table sharing the filtered rows, with one reference for the caller.
    virtual ITBTabularData* QueryFilterTabularData(int32 col, const PMString& pattern) = 0;
    // The project, record and field named by the cell's linked field.
    virtual bool16 ResolveLinkedField(ICell* cell, TBProjectRecordHelper& out) = 0;
    // The first cell whose linked field is the target's field.
    virtual ICell* ResolveLinkedField(const TBProjectRecordHelper& target) = 0;
    // Clears the column options and removes all rows.
    virtual void Reset() = 0;
    virtual const K2Vector<TBTableColumnOptions>& GetColumnOptions() const = 0;
    // A new table of the selected part (the rows with a selected cell, the columns selected
    // in its first row), sharing the cells; one reference for the caller, nil when nothing
    // is selected.
    virtual ITBTabularData* QuerySelection() = 0;

    // A new host table in the story, shaped for the data (its header, body and footer rows
    // and columns); one reference for the caller, nil when the data is empty.
    virtual ITableModel* QueryNewTable(ITextModel* story, int32 index) = 0;
    // Fills the table from the data, data rows to table rows, sections growing to the
    // data's. 0; 1 on failure; 0x535E7 when the table's body collapsed away. With
    // `deleteContent` the cells' old text goes first; `populatedCells` counts the cells filled.
    virtual int32 PopulateTable(ITableModel* table, ITBTablePopulationData* populationData, int16 deleteContent,
                                int32& populatedCells) = 0;
    // Data rows to table columns and data columns to table rows. 0, or 1.
    virtual int32 PopulateTableHorizontally(ITableModel* table, ITBTablePopulationData* populationData,
                                            int16 deleteContent) = 0;
    // Fills a prototype table: its header and group rows from the data's header rows, its
    // template body rows repeated once per data body row, its footer rows from the data's
    // footer rows. 0; 1 without project, record, field or population data; 0x5359D when the
    // data has no body rows or the table no template rows. May throw TBError when a copy of
    // the template rows fails (with `errorMessage`).
    virtual int32 PopulateTableProtoype(ITableModel* table, ITBTablePopulationData* populationData,
                                        PMString& errorMessage) = 0;
    // The same across: the table's columns are repeated once per data body row and filled
    // from the record's field specifiers; no cell is relinked. Results as above.
    virtual int32 PopulateTableProtoypeByColumn(ITableModel* table, ITBTablePopulationData* populationData,
                                                PMString& errorMessage) = 0;
};
