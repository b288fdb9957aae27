#pragma once
// The passes of a whole document's update from the data (on the utility boss), for the
// general utility service's document update, which opens the undo step, counts, checks
// and reports around them: the image pass and its downloads, the stories, the rule sets
// and placed formatting rules when asked, the pagination rules when wanted or forced, and
// last the frames but those the rules have just rebuilt. They show nothing; their failures
// are thrown.

#include "TBApplyRulesPrefs.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class TBUpdateDocumentStats;
class UIDRef;

class ITBDocumentUpdatePasses : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDOCUMENTUPDATEPASSES;

    // The fields of the data sources in `names`; `stats` (may be null) counts the run.
    virtual void RunDocumentPasses(const UIDRef& document, const K2Vector<PMString>& names,
                                   eApplyPaginationRulesPrefs paginationRules,
                                   eApplyFormattingRulesPrefs formattingRules, bool16 checkImageMetadata,
                                   TBUpdateDocumentStats* stats) const = 0;
};
