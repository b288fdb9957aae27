#include "TBSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "TBID.h"
#include "TBProjectProductField.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <algorithm>
#include <functional>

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

bool TBSelectionSuiteCSB::CompareSortProc(const TBProjectProductField& a, const TBProjectProductField& b)
{
    return std::less<const ITBField*>()(a.GetField(), b.GetField());
}

void TBSelectionSuiteCSB::KeepEachFieldOnce(K2Vector<TBProjectProductField>& fields, const PMString& projectName)
{
    std::stable_sort(fields.begin(), fields.end(), CompareSortProc);
    K2Vector<TBProjectProductField> kept;
    for (const TBProjectProductField& entry : fields) {
        if (!kept.empty() && kept.back().GetField() == entry.GetField()) continue;
        if (!projectName.IsEmpty() && (!entry.GetProject() || entry.GetProject()->GetProjectName() != projectName))
            continue;
        kept.push_back(entry);
    }
    fields = kept;
}
