#include "TBSetPageItemErrorCmdData.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBSetPageItemErrorCmdData, kTBSetPageItemErrorCmdDataImpl)
