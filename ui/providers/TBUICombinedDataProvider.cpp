/*
 * Registers the combined data provider, so the object model can create it by its implementation
 * ID.
 */
#include "TBUICombinedDataProvider.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUICombinedDataProvider, kTBUICombinedDataProviderImpl)
