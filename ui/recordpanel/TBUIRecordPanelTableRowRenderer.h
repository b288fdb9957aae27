#pragma once
// The row renderer of the record panel's table: a field per line, its name right-aligned in
// the name column and its value beside it with the search match highlighted in the middle of
// the column, the previews of a picture field in strips of lines under it, and the cells of
// fields whose definition carries draw commands painted by their script first. Component
// rows of tabular fields are left to their cell components.
//
// All script-drawn cells of one paint share one Lua execution context, made at the first
// script and deleted when the paint ends or a new one begins without the end: a context is
// never left behind. A failing script costs its field one log line per paint, and the row is
// drawn around it all the same.

#include "ITBUITableRenderer.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <set>
#include <string>

class ITBFieldDefinition;
class ITBLUAExecutionContext;
class TBUIRecordPanelFieldRow;
class TBUIRecordPanelImageRow;
class TBUIRecordPanelGenericRow;

class TBUIRecordPanelTableRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUIRecordPanelTableRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}
    ~TBUIRecordPanelTableRowRenderer() override;

    void AttachController(ITBUITableController* controller) override;
    void EndDraw() override;
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // The commands of `field`'s definition over one cell, clipped to it, with the cell's
    // geometry and the paint's port and context as the script's variables.
    void RunDrawCommands(const PMString& commands, const PMString& fieldName, IGraphicsPort* port,
                         IGraphicsContext* context, int32 x, int32 y, int32 width, int32 height);

    // Whether a Lua context is held (between the first script of a paint and its end).
    bool16 HoldsLuaContext() const { return fLuaContext ? kTrue : kFalse; }

private:
    struct Paint;

    void DrawBackgrounds(const Paint& paint);
    void DrawFieldRow(const Paint& paint, const TBUIRecordPanelFieldRow* row);
    void DrawValue(const Paint& paint, const TBUIRecordPanelFieldRow* row, int32 textX, int32 baseline);
    void DrawImageStrip(const Paint& paint, TBUIRecordPanelImageRow* row);
    void DeleteLuaContext();

    // Owned; nil outside a paint that ran a script.
    ITBLUAExecutionContext* fLuaContext = nullptr;
    // The fields whose script failed in the paint in progress: one log line each.
    std::set<std::u16string> fLoggedFailures;
};
