#pragma once
// The table of a tabular field (see ITBTabularData): rows holding one reference on each
// cell, the table holding one on each row. Rows may differ in length.

#include "ITBCellFormattingOptions.h"
#include "ITBTabularData.h"
#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"

class TBTabularData : public TTBRefCountedObject<ITBTabularData> {
public:
    // A cell's raw data and its processed content; spans of 1, no state yet.
    class DynamicCell : public TTBRefCountedObject<ITBTabularData::ICell> {
    public:
        void SetData(const PMString& data) override;
        const PMString& GetData() const override { return fData; }
        const PMString& GetContent() const override { return fContent; }
        void SetContent(const PMString& content) override { fContent = content; }
        int16 GetColSpan() const override { return fColSpan; }
        void SetColSpan(int16 span) override { fColSpan = span; }
        int16 GetRowSpan() const override { return fRowSpan; }
        void SetRowSpan(int16 span) override { fRowSpan = span; }
        const PMString& GetCommand() const override { return fCommand; }
        void SetCommand(const PMString& command) override { fCommand = command; }

        DynamicCell() = default;
        DynamicCell(const DynamicCell&) = delete;
        DynamicCell& operator=(const DynamicCell&) = delete;
        ~DynamicCell() override;
        // Borrowed; nil until set. Setting takes a reference and lets go of the old one.
        ITBCellFormattingOptions* GetFormattingOptions() const { return fFormattingOptions; }
        void SetFormattingOptions(ITBCellFormattingOptions* options);

    private:
        int16 fColSpan = 1;
        int16 fRowSpan = 1;
        PMString fData;
        PMString fContent;
        PMString fCommand;
        ITBCellFormattingOptions* fFormattingOptions = nullptr;
    };

    class Row : public TTBRefCountedObject<ITBTabularData::IRow> {
    public:
        int32 Length() const override { return fCells.Length(); }
        ICell* GetCell(int32 column) const override;
        ICell* AppendCell(const PMString& data) override;

    private:
        TBRefCountedList<ITBTabularData::ICell> fCells;
    };

    // How a cell's field and record identifiers are formed (the records subsystem's rules).
    static constexpr int32 kDefaultFieldIDType = 0;
    static constexpr int32 kDefaultRecordIDType = 3;

    TBTabularData() = default;

    int32 RowCount() const override { return fRows.Length(); }
    int32 ColCount() const override;
    IRow* GetRow(int32 row) const override;
    IRow* AppendRow() override;
    ICell* GetCell(int32 column, int32 row) const override;
    const PMString& GetTableStyle() const override { return fTableStyle; }
    void SetTableStyle(const PMString& style) override { fTableStyle = style; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    // The cell is the one whose command is `command`.
    bool16 ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                     TBProjectProductField& out) override;

    int32 GetFieldIDType() const { return fFieldIDType; }
    int32 GetRecordIDType() const { return fRecordIDType; }
    bool16 IsFieldBound() const { return fFieldBound; }

private:
    TBRefCountedList<ITBTabularData::IRow> fRows;
    int32 fFieldIDType = kDefaultFieldIDType;
    int32 fRecordIDType = kDefaultRecordIDType;
    bool16 fFieldBound = kTrue;
    PMString fTableStyle;
    PMString fScriptLabel;
};
