/*
 * Finds the panel utilities on the same boss and returns the table controller they answer, or nil
 * when the boss carries no such interface.
 */
#include "TBTableControllerAccess.h"

#include "ITBPanelUtils.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBTableControllerAccess, kTBTableControllerAccessImpl)

ITBTableController* TBTableControllerAccess::QueryTableController() const
{
    InterfacePtr<ITBPanelUtils> panel(this, IID_ITBPANELUTILS);
    return panel ? panel->QueryTableController() : nullptr;
}
