#pragma once
// Moving a column of a panel table by dragging its header: a ghost of the header follows
// the pointer, the column shows disabled, the table scrolls sideways when the pointer
// leaves it (not for a fixed header column) and a mark shows where the column would land.
// The release moves the column there in one undoable command, the selected columns staying
// selected by name; a release next to its own place glides the ghost back. With the add
// modifier the header is dragged out as a field instead.

#include "base/BaseTypes.h"

class IEvent;
class IPMUnknown;

namespace TBUIColumnRelocation {
// The glide back lasts this many drawings at most, drawn or not.
constexpr int32 kGlidePasses = 8;

// Runs the drag that `press` starts on the header of `table` (the widget's boss). False
// when the caller should take the press as a click: the user did not drag, or something
// the drag needs is missing. True once the press was used (a press beside the header cells
// included).
bool16 TrackColumnRelocation(IPMUnknown* table, IEvent* press);
// Places the column `moved` (a visible index) directly after visible column `after`, or
// first with -1, through one processed command on the panel's view; false and nothing
// changed when a column is not found or the command fails.
bool16 MoveColumn(IPMUnknown* table, int32 moved, int32 after);
}  // namespace TBUIColumnRelocation
