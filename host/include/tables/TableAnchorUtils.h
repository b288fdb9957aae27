#pragma once
// Tables in text: anchoring a table at a character of the story that holds its cells.

#include "base/UID.h"

class ICommand;

namespace TableAnchorUtils {
// The command anchoring `table` at `at` of its story, where kTextChar_TableAnchor must stand
// without an owned item yet (one reference), or null.
ICommand* CreateAnchorTableCmd(const UIDRef& table, int32 at);
// In one sequence: the anchor character inserted at `at` of `story`, a new table of `rows`
// by `cols` whose cells are threads of the story, and the table anchored there. Answers
// the table, or UIDRef::gNull with nothing changed.
UIDRef CreateAnchoredTable(const UIDRef& story, int32 at, int32 rows, int32 cols);
}  // namespace TableAnchorUtils
