#pragma once
// Showing and hiding the rows of one field of a record row in a data source panel's table:
// the rows of a tabular field or the pictures of an image field, in component rows under
// the record. The model makes the rows (the user interface cannot); the table control view
// draws them.

#include "base/BaseTypes.h"

class ITBField;
class ITBProject;
class ITBTableController;
class RangeProgressBar;
class TBTableRow;

namespace TBUIFieldExpansion {

// Opens (`expand`) or closes the record's field of `field`'s name under the record row
// `row` of `model`. A field opens only when it is tabular or has content; one that cannot
// is named in an error alert and the answer is false, which stops a run over several rows,
// as does a record row without a record. Other rows and a record without the field are
// left alone (true). With `progress`, its task text becomes the record's key. The model may
// put another row in `row`'s place: callers find their rows again by index afterwards.
bool16 ToggleFieldExpansion(ITBProject* project, ITBTableController* model, TBTableRow* row, ITBField* field,
                            bool16 expand, RangeProgressBar* progress);
// The same for every row of `model`, top to bottom, under `progress` (its positions the rows
// as they were when the run began). A failing row or a cancel ends the run there (false):
// the rows before keep their new state.
bool16 ToggleFieldInAllRows(ITBProject* project, ITBTableController* model, ITBField* field, bool16 expand,
                            RangeProgressBar* progress);

}  // namespace TBUIFieldExpansion
