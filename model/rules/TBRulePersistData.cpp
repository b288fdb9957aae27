#include "TBRulePersistData.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRulePersistData, kTBRulePersistDataImpl)
