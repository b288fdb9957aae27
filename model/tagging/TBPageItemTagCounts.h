#pragma once
// The placed count a tagged page item holds on its field, moved by name when the page-item
// tag commands tag, retag, clear or rename a frame.

#include "base/BaseTypes.h"

class IDataBase;
class PMString;

class TBPageItemTagCounts {
public:
    // One placement more (`increment`) or one less of the field that the data source name,
    // record key and field name resolve to, through the placed-count commands on `db`, so
    // the change follows undo and redo. Names that do not all resolve move nothing; a
    // failing count command is not passed on. With `redrawViews` the data source's views
    // are redrawn afterwards, also when the count command failed.
    static void Move(IDataBase* db, bool16 increment, const PMString& project, const PMString& key,
                     const PMString& field, const PMString* command, bool16 redrawViews);
};
