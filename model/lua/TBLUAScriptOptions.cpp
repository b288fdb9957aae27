/*
 * Only constructs and registers the options; TBLUADataOptions does the work.
 */
#include "TBLUAScriptOptions.h"

#include "objectmodel/InterfaceFactory.h"

TBLUAScriptOptions::TBLUAScriptOptions(IPMUnknown* boss) : CPMUnknown<ITBLUAScriptOptions>(boss) {}

REGISTER_IMPLEMENTATION(TBLUAScriptOptions, kTBLUAScriptOptionsImpl)
