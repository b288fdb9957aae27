#pragma once
// Text and page items filled from the products of a wrapper, on the utility boss, for the
// subsystems below pagination: copy and repeat of a text range, and the filling of items
// dropped from an object library.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBIdleProcess;
class ITBProductGroupWrapper;
class UIDList;
class UIDRef;

namespace InDesign {
class TextRange;
}

class ITBProductPopulation : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTPOPULATION;

    // The range copied once for every product of the wrapper, one copy after the other, each
    // copy's fields pointed at its product's record and filled from it; the range itself goes
    // at the end. Runs under a progress bar the user can cancel. 0; 1 when cancelled or when
    // a copy, re-pointing or deletion fails, with the copies made so far taken back.
    virtual ErrorCode CopyAndRepeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper) const = 0;
    // A new idle process that, once run, brings the dropped items' field markers and tagged
    // frames up to date with the wrapper's records in one undo step. It holds a reference on
    // the wrapper, which may be null (nothing to fill). Queue it with
    // TBIdleTaskManager::AddIdler, or run it at once and delete it.
    virtual ITBIdleProcess* NewLibraryDropProcess(const UIDList& items, ITBProductGroupWrapper* wrapper,
                                                  const UIDRef& target) const = 0;
};
