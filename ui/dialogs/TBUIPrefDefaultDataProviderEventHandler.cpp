/*
 * Registers the click-swallowing handler under its implementation ID.
 */
#include "TBUIPrefDefaultDataProviderEventHandler.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIPrefDefaultDataProviderEventHandler, kTBUIPrefDefaultDataProviderEventHandlerImpl)
