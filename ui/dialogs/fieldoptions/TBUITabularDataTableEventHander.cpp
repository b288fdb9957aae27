/*
 * Registers the table event handler, whose behaviour lies in its header and base class.
 */
#include "TBUITabularDataTableEventHander.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUITabularDataTableEventHander, kTBUITabularDataTableEventHanderImpl)
