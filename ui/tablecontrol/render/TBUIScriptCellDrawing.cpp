// A cell whose field definition carries draw commands: the ground of a text cell, then the
// script clipped to the cell with the cell's geometry, port and context as its variables,
// then the field's text after whatever the script claimed at the cell's start. All script
// cells of one paint share one execution context, so a script is compiled once per paint.

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBLUAExecutionContext.h"
#include "ITBLUARuns.h"
#include "ITBUtils.h"
#include "TBTableRow.h"
#include "TBUIDrawing.h"
#include "TBUITableRenderer.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Scripts may use the field, record, table and cell objects.
constexpr int32 kScriptCellAvailability = 0xc6;
// The port's mode while a script paints: the host's smooth drawing.
constexpr int32 kScriptDrawingMode = 2;

TBLUARunValues::Variable PointerVariable(const char* name, void* pointer)
{
    TBLUARunValues::Variable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUARunValues::kVariablePointer;
    variable.fPointer = pointer;
    return variable;
}

}  // namespace

void TBUITableRenderer::LogScriptFailureOncePerPaint(const ITBField* field, const PMString& failure)
{
    const PMString name = field ? field->GetName() : PMString();
    if (!fLoggedFailures.insert(name.Units()).second) return;
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogError, "The drawing script of the field \"%s\" failed: %s\n",
                  name.GetUTF8String().c_str(), failure.GetUTF8String().c_str());
}

void TBUITableRenderer::DrawScriptCell(const PMString& drawCommands, const Cell& cell)
{
    if (!fLuaContext) {
        Utils<ITBClassFactory> factory;
        if (factory) fLuaContext = factory->NewLUAExecutionContext(cell.fProject, 1);
    }
    IGraphicsPort* port = cell.fPort;
    const PMReal p = fDevicePixel;
    ITBUtils::Variables variables;
    variables.push_back({PMString("x"), PMReal(cell.fX + p)});
    variables.push_back({PMString("y"), PMReal(cell.fY + p)});
    variables.push_back({PMString("width"), PMReal(cell.fWidth - p)});
    variables.push_back({PMString("height"), PMReal(cell.fHeight - p)});
    variables.push_back(PointerVariable("port", port));
    variables.push_back(PointerVariable("context", cell.fContext));

    ITBField* field = cell.fField;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    const bool isTabular = definition && definition->GetType() == ITBFieldDefinition::kTabular;
    const bool imageLike = definition && (definition->HasPictureSettings() ||
                                          definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage);
    // A cell without a row (another renderer's) never takes the deleted or placed-record grounds.
    ITBRecord* rowRecord = cell.fRow ? cell.fRow->GetRowRecord() : nullptr;
    const bool selected = DrawCellGround(cell, rowRecord, isTabular);

    InterfacePtr<IDrawingMode> mode(port, IID_IDRAWINGMODE);
    int32 drawingMode = kScriptDrawingMode;
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    port->gsave();
    port->newpath();
    port->rectpath(cell.fX + p, cell.fY + p, cell.fWidth - 1, cell.fHeight - 1);
    port->clip();
    // The script comes with the data source's field settings and runs at every paint: one that
    // never ends must not hold the panel, so it runs confined.
    Utils<ITBLUARuns> lua;
    PMString failure;
    const bool ran = lua && lua->RunCommand(drawCommands, variables, cell.fProject, rowRecord, field, fLuaContext,
                                            &failure, static_cast<ITBLUARuns::Availability>(kScriptCellAvailability),
                                            ITBLUARuns::kWithoutSystemAccess);
    if (mode) mode->ExchangeDrawingMode(drawingMode);
    port->grestore();
    // The cell is drawn as specified all the same; the failure is not lost.
    if (!ran) LogScriptFailureOncePerPaint(field, lua ? failure : PMString("ITBLUARuns is not available"));

    // The script claims room at the cell's start by moving "x"; after a failed run "x" is as
    // it was given, a device pixel in.
    const int32 shift = TBUIDrawing::Whole(variables[0].fReal) - cell.fX;
    int32 x = cell.fX + shift;
    int32 width = cell.fWidth - shift;
    if (!field || width < 1) return;

    PMString text(field->IsErroneous() ? field->GetContent() : field->GetFormattedContent());
    if (cell.fRow && ((imageLike && !text.IsEmpty()) || isTabular)) {
        x -= shift;
        width += shift;
        DrawExpander(cell, x, width);
        if (isTabular) text = definition->GetName();
    }
    if (cell.fShowPlacedCount && field->IsPlaced()) DrawPlacedCountBadge(cell, x, width);
    DrawCellText(cell, text, x, width, true, selected);
}
