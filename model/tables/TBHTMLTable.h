#pragma once
// A table taken from HTML markup (see ITBHTMLTable): rows of cells that grow on demand.

#include "ITBHTMLTable.h"
#include "TTBRefCountedObject.h"

#include <vector>

class TBHTMLTable : public TTBRefCountedObject<ITBHTMLTable> {
public:
    TBHTMLTable() = default;

    Cell& GetCell(int32 column, int32 row) override;
    int32 GetRowCount() const override { return static_cast<int32>(fRows.size()); }
    int32 GetColCount() const override;
    const PMString& GetStyle() const override { return fStyle; }
    void SetStyle(const PMString& style) override { fStyle = style; }
    const PMString& GetScriptLabel() const override { return fScriptLabel; }
    void SetScriptLabel(const PMString& label) override { fScriptLabel = label; }

private:
    std::vector<std::vector<Cell>> fRows;
    PMString fStyle;
    PMString fScriptLabel;
};
