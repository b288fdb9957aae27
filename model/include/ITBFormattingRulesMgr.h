#pragma once
// The document's formatting rules manager (on the document): re-applies the formatting
// rules placed in the document, counting into an update's statistics.
//
// Besides the update family: finding a rule by name and placing one instance of it into
// text for a record. The rules model gives it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class ITBRuleData;
class ITextModel;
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
    // A new reference to the rule of that name, or null; a failed look-up may leave its
    // reason in `error` when one is given. `folder` may be null.
    virtual ITBRuleData* QueryRuleByName(const PMString& name, PMString* error, const IDFile* folder) = 0;
    // Places one instance of the named rule for the record at `position`; `inserted` gets the
    // number of characters placed. 0, or an error code with its text in `error`.
    virtual ErrorCode InsertRule(ITBFieldDefinition* definition, ITBProject* project, ITBRecord* record,
                                 const PMString& ruleName, ITextModel* story, int32 position, int32& inserted,
                                 int16 first, int16 second, PMString& error, int16 retype) = 0;
};
