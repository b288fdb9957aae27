/*
 * Keeps the panel's results object, creating it on demand and replacing it when another is set.
 */
#include "TBUIRecordPanelSearchResultsHolder.h"

#include "TBUIID.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelSearchResultsHolder, kTBUIRecordPanelSearchResultsHolderImpl)

void TBUIRecordPanelSearchResultsHolder::SetSearchResults(ITBUIRecordPanelSearchResults* results)
{
    // The smart pointer takes over a reference without adding one, so it is added here first. This
    // also keeps the object alive when it is set again.
    if (results) results->AddRef();
    fResults.reset(results);
}

ITBUIRecordPanelSearchResults* TBUIRecordPanelSearchResultsHolder::GetSearchResults() const
{
    if (!fResults) {
        fResults.reset(static_cast<ITBUIRecordPanelSearchResults*>(
            CreateObject(kTBUIRecordPanelSearchResultsBoss, IID_ITBUIRECORDPANELSEARCHRESULTS)));
        InterfacePtr<IBoolData> active(fResults, IID_IBOOLDATA);
        if (active) active->Set(kFalse);
    }
    return fResults.get();
}
