// The class factory's maker of text tags.

#include "TBClassMakers.h"
#include "TBTextTag.h"

REGISTER_CLASS_MAKER(fNewTextTag, []() -> ITBTextTag* { return new TBTextTag; })
