#pragma once
// What the rule-set facade tells about one placed record range: the text of the debug note
// that describes it.

#include "base/PMString.h"

class TBRecordSet;
class TBRecordSets;

class TBRecordRangeWrappers {
public:
    // Where the range is, the record sets and pagination level its start marker keeps, and
    // the name of the view opened with its records (empty when none was opened).
    static PMString DebugNoteText(int32 start, int32 length, const TBRecordSets& recordSets,
                                  const TBRecordSet& paginationLevel, const PMString& viewName);
};
