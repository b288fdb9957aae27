/*
 * Registers the cell options dialog's observer, which adds no behaviour itself.
 */
#include "TBUITableCellAttributesDialogObserver.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUITableCellAttributesDialogObserver, kTBUITableCellAttributesDialogObserverImpl)
