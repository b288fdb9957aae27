#include "TBErrorStringService.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBErrorStringService::TBErrorStringService(IPMUnknown* boss)
    : CErrorStringService(boss, kTBPluginID, kTBErrorStringTableRsrcID)
{
}

REGISTER_IMPLEMENTATION(TBErrorStringService, kTBErrorStringServiceImpl)
