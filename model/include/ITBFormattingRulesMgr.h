#pragma once
// The document's formatting rules manager (on the document): re-applies the formatting
// rules placed in the document, counting into an update's statistics.
//
// Only the update family is declared so far; the rules model gives it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class TBUpdateDocumentStats;
class UIDList;
class UIDRef;

class ITBFormattingRulesMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBFORMATTINGRULESMGR;

    // Decides whether the placed rule that is the first of `items` needs its content again
    // and acts on it; `replaced` tells whether it got new content (`items` then holds what
    // stands in its place). 0 when the item was dealt with (updated, skipped, left alone),
    // 1 when it is no placed rule, otherwise an error code with its text in `error`.
    // `stats` may be null.
    virtual ErrorCode UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                               TBUpdateDocumentStats* stats) = 0;
    // Every placed rule of the document, spread by spread, depth first; `updated` is reset
    // to the document's database and receives what replaced updated rules. Always 0.
    virtual ErrorCode UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats) = 0;
};
