#pragma once
// The drags a table's event handler hands to the widget's drag starter: rows, selected
// cells and a column's field. Each writes its word into the widget's flavour holder, sets
// the UI-wide drag state through scopes (so nothing stays set once the drag is over, however
// it ends) and runs the drag from the press; the drag source says what the drag carries.

#include "base/BaseTypes.h"

class IEvent;
class IPMUnknown;
class ITBDSVFieldView;
class RectRegion;

namespace TBUITableDrags {
// The selected rows of `table` (the widget's boss) as products, or, with `asPageItems` and
// exactly one row selected, its stored page items. Nothing when every selected row is a
// component row, or without the flavour holder or the drag starter. Answers whether a drag
// ran.
bool16 HandOffRowDrag(IPMUnknown* table, IEvent* press, bool16 asPageItems);
// The selected cells as products, the cells left out dimmed while the drag lasts.
bool16 DragSelectedCells(IPMUnknown* table, IEvent* press);
// The column of `fieldView` as a field, published as the dragged field while the drag
// lasts; no column moves. False (the caller goes on) without the add modifier or when the
// field, the flavour holder or the drag starter cannot be had.
bool16 DragColumnField(IPMUnknown* table, IEvent* press, ITBDSVFieldView* fieldView);
// The outline of a drag of the table's selected rows: a one-point frame just inside each
// selected row in view, in global coordinates; empty without the table's flavour holder,
// controllers or view.
void SelectedRowsOutline(const IPMUnknown* table, RectRegion& outline);
}  // namespace TBUITableDrags
