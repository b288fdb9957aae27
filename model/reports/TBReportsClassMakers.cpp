// The class factory's maker of log documents.

#include "TBClassMakers.h"
#include "TBLogFile.h"

REGISTER_CLASS_MAKER(fNewLogFile, [](const PMString& title) -> ITBLogFile* { return new TBLogFile(title); })
