#include "TBDisplayTagsData.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDisplayTagsData, kTBDisplayTagsDataImpl)
