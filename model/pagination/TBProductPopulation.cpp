#include "TBProductPopulation.h"

#include "TBCopyAndRepeat.h"
#include "TBPostLibraryDragIdler.h"

#include "objectmodel/InterfaceFactory.h"
#include "text/TextRange.h"

TBProductPopulation::TBProductPopulation(IPMUnknown* boss) : CPMUnknown<ITBProductPopulation>(boss) {}

ErrorCode TBProductPopulation::CopyAndRepeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper) const
{
    return TBCopyAndRepeat::Repeat(range, wrapper);
}

ITBIdleProcess* TBProductPopulation::NewLibraryDropProcess(const UIDList& items, ITBProductGroupWrapper* wrapper,
                                                           const UIDRef& target) const
{
    return new TBPostLibraryDragIdler(items, wrapper, target);
}

REGISTER_IMPLEMENTATION(TBProductPopulation, kTBProductPopulationImpl)
