#pragma once
// The passes of a whole document's update from the data, run inside the undo step the
// utility service's document update opens.

#include "ITBDocumentUpdatePasses.h"

#include "objectmodel/CPMUnknown.h"

class TBDocumentUpdatePasses : public CPMUnknown<ITBDocumentUpdatePasses> {
public:
    explicit TBDocumentUpdatePasses(IPMUnknown* boss) : CPMUnknown<ITBDocumentUpdatePasses>(boss) {}

    void RunDocumentPasses(const UIDRef& document, const K2Vector<PMString>& names,
                           eApplyPaginationRulesPrefs paginationRules, eApplyFormattingRulesPrefs formattingRules,
                           bool16 checkImageMetadata, TBUpdateDocumentStats* stats) const override;
};
