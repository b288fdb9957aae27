// The class factory's maker of the data source view's field views.

#include "TBClassMakers.h"
#include "TBDSVFieldView.h"

REGISTER_CLASS_MAKER(fNewFieldView, []() -> ITBDSVFieldView* { return new TBDSVFieldView; })
