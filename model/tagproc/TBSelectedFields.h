#pragma once
// The fields that a text selection touches.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"

class ITextModel;
class RangeData;
class TBProjectProductFieldString;

class TBSelectedFields {
public:
    // Appends one reference per field in `range`, widened to whole fields (a selection
    // beginning on a field's end marker takes that field in), in the order the walk meets
    // them. Appends nothing for no story or a range that widens to nothing.
    // The range widened to whole fields, [start, end); false when that is empty.
    static bool16 WidenToWholeFields(ITextModel* story, const RangeData& range, int32& start, int32& end);
    static void GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields, ITextModel* story,
                                                   const RangeData& range);
};
