#pragma once
// Copy and repeat: a range of text copied once for every child of a wrapper, each copy
// behind the one before and populated by a product template for its child; the range
// itself goes at the end. The whole run is one undo step, under a progress bar the user
// can cancel.

#include "base/BaseTypes.h"

class ITBProductGroupWrapper;

namespace InDesign {
class TextRange;
}

class TBCopyAndRepeat {
public:
    // 0 when every child has its copy and the range is gone. 1 when cancelled or when a
    // copy could not be made or populated: the copies made so far stay, and so does the
    // range they were made from.
    static ErrorCode Repeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper);
};
