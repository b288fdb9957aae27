/*
 * Looks up the controller on its own object; forget() passes the reference on, so the caller has
 * to release it.
 */
#include "TBGenericTableControllerAccess.h"

#include "ITBTableController.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBGenericTableControllerAccess, kTBGenericTableControllerAccessImpl)

ITBTableController* TBGenericTableControllerAccess::QueryTableController() const
{
    return InterfacePtr<ITBTableController>(this, IID_ITBTABLECONTROLLER).forget();
}
