// The class factory's maker of the placed-count invalidation handler.

#include "TBClassMakers.h"
#include "TBPlaceCountInvalHandler.h"

REGISTER_CLASS_MAKER(fNewPlaceCountInvalHandler, []() -> IInvalHandler* { return new TBPlaceCountInvalHandler(); })
