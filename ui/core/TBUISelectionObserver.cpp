#include "TBUISelectionObserver.h"

#include "ITBTableAttrSuite.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"

REGISTER_IMPLEMENTATION(TBUISelectionObserver, kTBUISelectionObserverImpl)

void TBUISelectionObserver::ExcludeTableAttributeCharacter()
{
    Utils<ISelectionUtils> selection;
    if (!selection) return;
    InterfacePtr<ITBTableAttrSuite> suite(selection->QueryActiveSuite<ITBTableAttrSuite>());
    if (suite && suite->IsTableAttrCharSelected()) suite->AdjustSelectionToExcludeAttrChar();
}
