#pragma once
// The default row renderer of the table control, used by the data source panels and, for
// one value at a time, by renderers of other tables: record rows as their cells with the
// row header strip, group rows with their state, component rows as their ground. A cell's
// ground tells the field's state; a field with draw commands paints its own cell through a
// script before its text.

#include "ITBUITableRenderer.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "drawing/IInterfaceColors.h"
#include "objectmodel/CPMUnknown.h"

#include <set>
#include <string>

class ITBDSVFieldView;
class ITBFieldDefinition;
class ITBFieldDefinitionList;
class ITBLUAExecutionContext;

class TBUITableRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUITableRenderer(IPMUnknown* boss);
    ~TBUITableRenderer() override;

    void AttachController(ITBUITableController* controller) override;
    void EndDraw() override;
    // Never selected by a row and never with a placed count: the caller owns the rest.
    void DrawFieldCell(ITBProject* project, ITBTableController* model, ITBRecord* record, ITBField* field,
                       IGraphicsPort* port, int32 x, int32 y, int32 width, int32 height, bool16 selected,
                       IGraphicsContext* context, const InterfaceFontInfo& font) override;
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // Prepares `text` for one line of a cell `maxWidth` wide: carriage returns, line feeds
    // and tabs become visible characters, and a text too wide is cut and ends in the
    // ellipsis. True when it was cut; false when it fits or was emptied because not even
    // the ellipsis fits. The text is left not translatable.
    static bool16 EllipsizeToWidth(IGraphicsContext* context, PMString& text, const InterfaceFontInfo& font,
                                   const PMReal& maxWidth);

private:
    // Everything one cell is drawn from.
    struct Cell {
        ITBTableController* fModel = nullptr;
        ITBRecord* fRecord = nullptr;
        TBTableRow* fRow = nullptr;
        ITBProject* fProject = nullptr;
        ITBField* fField = nullptr;
        IGraphicsPort* fPort = nullptr;
        IGraphicsContext* fContext = nullptr;
        const InterfaceFontInfo* fFont = nullptr;
        int32 fColumn = -1;
        int32 fX = 0;
        int32 fY = 0;
        int32 fWidth = 0;
        int32 fHeight = 0;
        // 0 disabled, 1 enabled, 2 a quick-search hit.
        int16 fState = 1;
        bool16 fLastLocked = kFalse;
        bool16 fLocked = kFalse;
        bool16 fForceSelected = kFalse;
        bool16 fShowPlacedCount = kFalse;
    };
    // What a record row's cells share.
    struct RecordRowPaint;

    void RefillColours(ITBRecord* record);
    void UpdateDevicePixel();

    // TBUIRecordRowDrawing.cpp
    void DrawRecordRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset,
                       const PMRect& rowRect, IGraphicsPort* port, IGraphicsContext* context,
                       const RectRegion* updateRegion);
    void DrawRecordCell(const RecordRowPaint& paint, Cell& cell, const ITBFieldDefinition* definition);
    void DrawRowHeader(const RecordRowPaint& paint, bool wholeRowSelected);
    void DrawPlaceholderPattern(IGraphicsPort* port, int32 x, int32 y, int32 width, int32 height) const;

    // TBUIFieldCellDrawing.cpp
    void DrawTextCell(const Cell& cell);
    // The ground, grid, change frames and selection of a cell (its steps before the text).
    // `rowRecord` decides the deleted and placed-record grounds. Whether the cell is selected.
    bool DrawCellGround(const Cell& cell, ITBRecord* rowRecord, bool isTabular);
    // The plus or minus box of an image or tabular field; moves `x` and `width` past it.
    void DrawExpander(const Cell& cell, int32& x, int32& width) const;
    // The placed-count badge at the cell's right; narrows `width` by it.
    void DrawPlacedCountBadge(const Cell& cell, int32 x, int32& width);
    void DrawCellText(const Cell& cell, PMString& text, int32 x, int32 width, bool fitShortTexts, bool selected) const;

    // TBUIScriptCellDrawing.cpp
    void DrawScriptCell(const PMString& drawCommands, const Cell& cell);
    void LogScriptFailureOncePerPaint(const ITBField* field, const PMString& failure);

    // TBUIGroupRowDrawing.cpp
    void DrawGroupRow(TBTableRow* row, ITBTableController* model, const PMRect& rowRect, IGraphicsPort* port,
                      IGraphicsContext* context);

    RealAGMColor fLockedColumnColor;
    RealAGMColor fRowColor;
    RealAGMColor fPlacedColor;
    RealAGMColor fErrorColor;
    RealAGMColor fDisabledColor;
    RealAGMColor fSelectionColor;
    RealAGMColor fSearchHitColor;
    RealAGMColor fLineColor;
    RealAGMColor fGridColor;
    ITBUITableController* fUITableController = nullptr;
    // One for all script-drawn cells of a paint, so that they share one Lua state and its
    // compiled chunks; owned, nil outside a paint.
    ITBLUAExecutionContext* fLuaContext = nullptr;
    PMReal fDevicePixel = 0;
    // Host interface colour IDs of text on a cell's ground and on the selection.
    int32 fTextColorID = 55;
    int32 fSelectedTextColorID = 17;
    // The fields whose script failed in the paint in progress: each is logged once per paint.
    std::set<std::u16string> fLoggedFailures;
};
