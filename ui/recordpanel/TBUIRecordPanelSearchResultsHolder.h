#pragma once
// ITBUIRecordPanelSearchResultsHolder on the record panel's boss: one reference on the
// panel's search results object.

#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

class TBUIRecordPanelSearchResultsHolder : public CPMUnknown<ITBUIRecordPanelSearchResultsHolder> {
public:
    explicit TBUIRecordPanelSearchResultsHolder(IPMUnknown* boss)
        : CPMUnknown<ITBUIRecordPanelSearchResultsHolder>(boss)
    {
    }

    // Made at the first call, its search-active flag cleared.
    ITBUIRecordPanelSearchResults* GetSearchResults() const override;
    void SetSearchResults(ITBUIRecordPanelSearchResults* results) override;

private:
    mutable InterfacePtr<ITBUIRecordPanelSearchResults> fResults;
};
