#include "TBDSVCache.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

TBDSVCache::TBDSVCache(IPMUnknown* boss) : CPMUnknown<ITBDSVCache>(boss) {}

REGISTER_IMPLEMENTATION(TBDSVCache, kTBDSVCacheImpl)
