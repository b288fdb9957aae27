#pragma once
// One record per row, one cell per column: the cells of a record row from the first visible
// column to the row's right edge, each with its background (normal, selected or of a
// disabled column), its right and bottom grid lines and the field's formatted content.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMRect.h"

class IGraphicsContext;
struct InterfaceFontInfo;
class PMString;
class IGraphicsPort;
class IPMUnknown;
class ITBTableController;
class RectRegion;
class TBTableRow;

namespace TBUIRecordRowCells {

// A cell's text made to fit `width` in `font`, as the default renderer fits its cells.
void FitCellText(const PMReal& width, IGraphicsContext* context, PMString& text, const InterfaceFontInfo& font);

// `paletteOwner` is where the interface colours are asked first (the renderer's boss), the
// session after it. A row without a record draws one empty enabled cell to the right edge.
void Draw(const IPMUnknown* paletteOwner, TBTableRow* row, ITBTableController* model, int32 firstColumn,
          int32 columnOffset, const PMRect& rowRect, IGraphicsPort* port, IGraphicsContext* context,
          const RectRegion* updateRegion);

}  // namespace TBUIRecordRowCells
