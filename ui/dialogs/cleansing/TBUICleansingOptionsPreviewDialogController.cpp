#include "TBUICleansingOptionsPreviewDialogController.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUICleansingOptionsPreviewDialogController, kTBUICleansingOptionsPreviewDialogControllerImpl)
