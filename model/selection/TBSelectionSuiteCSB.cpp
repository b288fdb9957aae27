/*
 * Holds the static helpers that concrete suites share: one creates the auto pickup object, the
 * other two reduce a list of fields to distinct ones. The reduction sorts by field address so that
 * duplicates become neighbours, then filters in a single pass.
 */
#include "TBSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "TBCustomerVariant.h"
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
    return static_cast<ITBAutoPickup*>(
        CreateObject(TBCustomerVariant::AutoPickupBoss(standardOnly), IID_ITBAUTOPICKUP));
}

bool TBSelectionSuiteCSB::CompareSortProc(const TBProjectProductField& a, const TBProjectProductField& b)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise. The order follows addresses, so it carries no meaning for the user.
    return std::less<const ITBField*>()(a.GetField(), b.GetField());
}

void TBSelectionSuiteCSB::KeepEachFieldOnce(K2Vector<TBProjectProductField>& fields, const PMString& projectName)
{
    std::stable_sort(fields.begin(), fields.end(), CompareSortProc);
    K2Vector<TBProjectProductField> kept;
    for (const TBProjectProductField& entry : fields) {
        // Looking at the last kept entry is enough only because the sort has put equal fields side
        // by side. With B1, A, B2, where B1 and B2 share a field and A sorts first, the list
        // becomes A, B1: the stable sort lets the earliest entry win.
        if (!kept.empty() && kept.back().GetField() == entry.GetField()) continue;
        if (!projectName.IsEmpty() && (!entry.GetProject() || entry.GetProject()->GetProjectName() != projectName))
            continue;
        kept.push_back(entry);
    }
    fields = kept;
}
