#pragma once
// Making tables and table selections.

#include "base/GridArea.h"
#include "base/UID.h"

class ICommand;
class ITableTarget;

namespace TableUtils {
// The command that makes a table of `rows` by `cols` empty cells in `story` (one
// reference for the caller); null when the class is not registered.
ICommand* CreateNewTableCmd(const UIDRef& story, int32 rows, int32 cols);
// Makes and processes it; answers the table, or UIDRef::gNull on failure.
UIDRef CreateTable(const UIDRef& story, int32 rows, int32 cols);
// A new table selection of `selected` in `table` (one reference), or null.
ITableTarget* QueryNewTableTarget(const UIDRef& table, const GridArea& selected);
}  // namespace TableUtils
