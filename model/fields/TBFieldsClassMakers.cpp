// The class factory's makers of field definitions and their options.

#include "TBClassMakers.h"
#include "TBFieldDefinition.h"
#include "TBNumericOptions.h"
#include "TBTextOptions.h"

REGISTER_CLASS_MAKER(fNewFieldDefinition, []() -> ITBFieldDefinition* { return new TBFieldDefinition; })
REGISTER_CLASS_MAKER(fNewNumericOptions, []() -> TBNumericOptions* { return new TBNumericOptions; })
REGISTER_CLASS_MAKER(fNewTextOptions, []() -> ITBTextOptions* { return new TBTextOptions; })
