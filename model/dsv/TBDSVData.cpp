#include "TBDSVData.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBDSVData::TBDSVData(IPMUnknown* boss) : CPMUnknown<ITBDSVData>(boss) {}

REGISTER_IMPLEMENTATION(TBDSVData, kTBDSVDataImpl)
