#include "TBFormattingRulesMgr.h"

#include "ITBLayoutUtils.h"
#include "TBError.h"

#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBUpdateDocumentStats.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBFormattingRulesMgr, kTBFormattingRulesMgrImpl)

namespace {

bool16 IsOnLockedLayer(const UIDRef& item)
{
    Utils<ITBLayoutUtils> layout;
    return layout && layout->IsOnLockedLayer(item) ? kTrue : kFalse;
}

PMString RuleNotAppliedMessage(const WideString& rule)
{
    PMString message("The formatting rule \"", PMString::kDontTranslateDuringCall);
    message.Append(PMString(rule));
    message.Append("\" was not updated: placing formatting rules again is not available.");
    message.SetTranslatable(kFalse);
    return message;
}

}  // namespace

ErrorCode TBFormattingRulesMgr::UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                                         TBUpdateDocumentStats* stats)
{
    replaced = kFalse;
    if (items.IsEmpty()) return 1;
    const UIDRef item = items.GetRef(0);
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    if (!facade) return 1;
    InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
    // No rule data, or no rule named: not a placed rule, nothing to do.
    if (!data || data->GetRuleName().empty()) return kSuccess;
    if (data->IsLocked()) {
        if (stats) stats->RuleNotUpdatedAsLocked();
        return kSuccess;
    }
    if (IsOnLockedLayer(item)) {
        if (stats) stats->RuleNotUpdatedLockedLayer();
        return kSuccess;
    }
    // Whether the rule or its data changed is the rules model's to tell, and it is not
    // there to place the rule again: the item keeps what it shows and the run says so.
    if (stats) stats->AddInvalidOrMissingTableRule(data->GetRuleName());
    error = RuleNotAppliedMessage(data->GetRuleName());
    return kTBRuleNotAppliedErr;
}

ErrorCode TBFormattingRulesMgr::UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats)
{
    IDataBase* db = ::GetDataBase(this);
    updated = UIDList(db);
    InterfacePtr<ISpreadList> spreads(this, IID_ISPREADLIST);
    if (!db || !spreads) return kSuccess;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i)
        UpdateAllRules_WalkHierarchy(UIDRef(db, spreads->GetNthSpreadUID(i)), updated, stats);
    return kSuccess;
}

ErrorCode TBFormattingRulesMgr::UpdateAllRules_WalkHierarchy(const UIDRef& item, UIDList& updated,
                                                             TBUpdateDocumentStats* stats)
{
    UIDList list(item);
    if (InterfacePtr<ITBRuleFacade>(item, IID_ITBRULEFACADE)) {
        bool16 replaced = kFalse;
        PMString message;
        if (UpdatePageItemIfNecesary(list, replaced, message, stats) == kSuccess && replaced)
            for (int32 i = 0; i < list.Length(); ++i) updated.Append(list[i]);
    }
    // After a replacement the children walked are the new items'.
    for (int32 i = 0; i < list.Length(); ++i) {
        InterfacePtr<IHierarchy> hierarchy(list.GetRef(i), IID_IHIERARCHY);
        if (!hierarchy) return 1;
        K2Vector<UID> children;
        for (int32 c = 0; c < hierarchy->GetChildCount(); ++c) children.push_back(hierarchy->GetChildUID(c));
        for (const UID child : children)
            UpdateAllRules_WalkHierarchy(UIDRef(item.GetDataBase(), child), updated, stats);
    }
    return kSuccess;
}

namespace {

PMString RulesMgrNotAvailable(const char* operation)
{
    PMString message("ITBFormattingRulesMgr::", PMString::kDontTranslateDuringCall);
    message.Append(operation);
    message.Append(" is not available yet.");
    return message;
}

}  // namespace

ITBRuleData* TBFormattingRulesMgr::QueryRuleByName(const PMString&, PMString* error, const IDFile*)
{
    if (error) *error = RulesMgrNotAvailable("QueryRuleByName");
    return nullptr;
}

ErrorCode TBFormattingRulesMgr::InsertRule(ITBFieldDefinition*, ITBProject*, ITBRecord*, const PMString& ruleName,
                                           ITextModel*, int32, int32& inserted, int16, int16, PMString& error, int16)
{
    inserted = 0;
    // The document holds no rules yet, so every name is one it does not hold.
    PMString message("0x53500kTBFormattingRuleNotFoundErrorKey");
    message.Translate();
    std::u16string units = message.Units();
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, ruleName.Units());
    error = PMString{WideString(std::u16string_view(units))};
    error.SetTranslatable(kFalse);
    // Why it was not found, so that nobody looks for a misspelt name.
    error.Append(" ");
    error.Append(RulesMgrNotAvailable("InsertRule"));
    throw TBError(kTBRuleNotFoundErr, error, kTrue);
}
