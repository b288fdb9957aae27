#include "TBDSVBossID.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBDSVBossID::TBDSVBossID(IPMUnknown* boss) : CPMUnknown<ITBDSVBossID>(boss) {}

REGISTER_IMPLEMENTATION(TBDSVBossID, kTBDSVBossIDImpl)
