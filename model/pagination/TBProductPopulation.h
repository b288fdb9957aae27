#pragma once
// Text and items filled from a wrapper's products (see ITBProductPopulation): copy and
// repeat, and the library drop's idle process.

#include "ITBProductPopulation.h"
#include "objectmodel/CPMUnknown.h"

class TBProductPopulation : public CPMUnknown<ITBProductPopulation> {
public:
    explicit TBProductPopulation(IPMUnknown* boss);

    ErrorCode CopyAndRepeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper) const override;
    ITBIdleProcess* NewLibraryDropProcess(const UIDList& items, ITBProductGroupWrapper* wrapper,
                                          const UIDRef& target) const override;
};
