#include "TBCusHttpLnkLinkResourceStateBatchUpdater.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceStateBatchUpdater, kTBCusHttpLnkLinkResourceStateBatchUpdaterImpl)
