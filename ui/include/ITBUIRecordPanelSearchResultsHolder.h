#pragma once
// Keeps the record panel's search results object, on the record panel's own boss.

#include "ITBUIRecordPanelSearchResults.h"
#include "TBUIID.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIRecordPanelSearchResultsHolder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER;

    // Borrowed (made at the first call); QuerySearchResults takes a reference.
    virtual ITBUIRecordPanelSearchResults* GetSearchResults() const = 0;
    virtual void SetSearchResults(ITBUIRecordPanelSearchResults* results) = 0;
    ITBUIRecordPanelSearchResults* QuerySearchResults() const
    {
        ITBUIRecordPanelSearchResults* results = GetSearchResults();
        if (results) results->AddRef();
        return results;
    }
};
