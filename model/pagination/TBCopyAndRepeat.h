#pragma once
// Copy and repeat: a range of text copied once for every product of a wrapper, one copy
// after the other, each copy's fields pointed at its product's record and filled from it;
// the range itself goes at the end. Runs under a progress bar the user can cancel.

#include "base/BaseTypes.h"

class ITBProductGroupWrapper;

namespace InDesign {
class TextRange;
}

class TBCopyAndRepeat {
public:
    // 0; 1 when cancelled or when a copy, re-pointing or deletion fails, with the copies
    // made so far taken back.
    static ErrorCode Repeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper);
};
