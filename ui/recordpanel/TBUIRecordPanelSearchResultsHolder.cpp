#include "TBUIRecordPanelSearchResultsHolder.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelSearchResultsHolder, kTBUIRecordPanelSearchResultsHolderImpl)

void TBUIRecordPanelSearchResultsHolder::SetSearchResults(ITBUIRecordPanelSearchResults* results)
{
    if (results) results->AddRef();
    fResults.reset(results);
}
