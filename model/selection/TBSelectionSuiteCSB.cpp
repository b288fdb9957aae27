#include "TBSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "ITBPreferenceManager.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

ITBAutoPickup* TBSelectionSuiteCSB::QueryAutoPickup(bool16 standardOnly)
{
    bool16 customer = kFalse;
    if (!standardOnly) {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        if (settings)
            settings->GetKeyValueAsBool(PMString("UseKestrelbyAutoPickup", PMString::kDontTranslateDuringCall),
                                        customer, PMString("Tabrova", PMString::kDontTranslateDuringCall));
    }
    return static_cast<ITBAutoPickup*>(
        CreateObject(customer ? kTBKestrelbyAutoPickupBoss : kTBAutoPickupBoss, IID_ITBAUTOPICKUP));
}
