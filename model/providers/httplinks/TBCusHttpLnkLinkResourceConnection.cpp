#include "TBCusHttpLnkLinkResourceConnection.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceConnection, kTBCusHttpLnkLinkResourceConnectionImpl)
