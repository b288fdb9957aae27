#pragma once
// A table taken from HTML markup (see ITBHTMLTable): rows of cells that grow on demand.

#include "ITBHTMLTable.h"
#include "TTBRefCountedObject.h"

#include <vector>

class TBHTMLTable : public TTBRefCountedObject<ITBHTMLTable> {
public:
    TBHTMLTable() = default;
    ~TBHTMLTable() override;
    TBHTMLTable(const TBHTMLTable&) = delete;
    TBHTMLTable& operator=(const TBHTMLTable&) = delete;

    Cell& GetCell(int32 column, int32 row) override;
    int32 GetRowCount() const override { return static_cast<int32>(fRows.size()); }
    int32 GetColCount() const override;
    const PMString& GetStyle() const override { return fStyle; }
    void SetStyle(const PMString& style) override { fStyle = style; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }
    K2Vector<TBTableColumnOptions> GetColumnOptions() const override { return fColumnOptions; }
    void SetColumnOptions(const K2Vector<TBTableColumnOptions>& options) override { fColumnOptions = options; }
    IPMUnknown* GetAttachedObject() const override { return fAttachedObject; }
    void SetAttachedObject(IPMUnknown* object) override;
    bool16 PopTable(PMString& markup, int16 flag) override;
    void RemoveEmptyColumnsIfFlagged() override;
    void SetGridLimits(int32 rows, int32 columns) override;
    bool16 WasCut() const override { return fCut ? kTrue : kFalse; }
    PMReal GetTableWidth() const override { return fWidth; }
    void SetTableWidth(const PMReal& width) override { fWidth = width; }
    int32 GetColumnSizing() const override { return fColumnSizing; }
    void SetColumnSizing(int32 sizing) override { fColumnSizing = sizing; }
    const Cell* PeekCell(int32 column, int32 row) const override;
    void AddRowsThrough(int32 row) override;

private:
    std::vector<std::vector<Cell>> fRows;
    PMString fStyle;
    PMString fScriptLabel;
    K2Vector<TBTableColumnOptions> fColumnOptions;
    IPMUnknown* fAttachedObject = nullptr;
    int32 fMaxRows = kDefaultMaxRows;
    int32 fMaxColumns = kDefaultMaxColumns;
    bool fCut = false;
    PMReal fWidth = 0.0;
    int32 fColumnSizing = kColumnsFixed;
};
