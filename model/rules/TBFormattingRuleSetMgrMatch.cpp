// Choosing the rules of a set that fit a product or group, best first. A page of products
// asks once per product, so the set's rules are found in one walk of the document's rules
// rather than one walk per name.

#include "TBFormattingRuleSetMgr.h"

#include "ITBDebugUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRuleData.h"

#include "base/UID.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

struct TBFormattingRuleSetMgr::MatchedRule {
    int32 fMatchCount;
    bool16 fIsDefault;
    WideString fRuleName;
    InterfacePtr<ITBRuleData> fRule;
};

namespace {

// The document store's name comparison (same length, equal once lower-cased), as a key.
std::u16string FoldedName(const std::u16string& name)
{
    if (std::any_of(name.begin(), name.end(), [](char16_t unit) { return unit >= 0x80; }))
        return UnicodeUtils::ToLower(name);
    std::u16string folded(name);
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
    return folded;
}

char16_t FoldedUnit(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Whether a folded key is a plain ASCII name folded on the way, without a copy of it.
bool EqualsFolded(const std::u16string& key, const std::u16string& name)
{
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char16_t a, char16_t b) { return a == FoldedUnit(b); });
}

// The same for a folded key and a plain ASCII name.
uint32 FoldedHash(const std::u16string& units)
{
    uint32 hash = 2166136261u;
    for (const char16_t unit : units) hash = (hash ^ FoldedUnit(unit)) * 16777619u;
    return hash;
}

// The pagination module, when installed, narrows the sorted matches down to the rules its
// pagination rules allow for the wrapper (exact names), logging each decision.
template <class Matched>
void KeepAllowedByPagination(const UIDRef& manager, const WideString& set, ITBProductGroupWrapper* wrapper,
                             std::vector<Matched>& kept)
{
    Utils<ITBPaginationUtils> pagination;
    Utils<ITBDebugUtils> debug;
    const bool logging = debug && debug->IsLogging();
    const K2Vector<PMString> allowed =
        pagination ? pagination->GetAllowedRuleNames(manager, PMString(set), wrapper, 0) : K2Vector<PMString>();
    if (logging) {
        debug->SuperLog(ITBDebugUtils::kLogNormal, "TBFormattingRuleSetMgr::GetMatchedRuleList - matchList has %ld items\r\n",
                        static_cast<long>(kept.size()));
        debug->SuperLog(ITBDebugUtils::kLogNormal,
                        "TBFormattingRuleSetMgr::GetMatchedRuleList - paginationRulesMatches has %ld items\r\n",
                        static_cast<long>(allowed.size()));
    }
    if (!pagination) return;
    if (logging)
        debug->SuperLog(ITBDebugUtils::kLogNormal, "TBFormattingRuleSetMgr::GetMatchedRuleList - usePaginationRuleMatches\r\n");
    std::vector<Matched> narrowed;
    for (Matched& matched : kept) {
        const PMString name(matched.fRuleName);
        const bool found = std::find(allowed.begin(), allowed.end(), name) != allowed.end();
        if (logging) {
            debug->SuperLog(ITBDebugUtils::kLogNormal, "TBFormattingRuleSetMgr::GetMatchedRuleList - looking for(%s) ",
                            name.GetUTF8String().c_str());
            if (found) {
                debug->SuperLog(ITBDebugUtils::kLogNormal, "FOUND\r\n");
            } else {
                debug->SuperLog(ITBDebugUtils::kLogNormal, "NOT FOUND in (");
                for (const PMString& other : allowed)
                    debug->SuperLog(ITBDebugUtils::kLogNormal, "%s,", other.GetUTF8String().c_str());
                debug->SuperLog(ITBDebugUtils::kLogNormal, "\r\n");
            }
        }
        if (found) narrowed.push_back(std::move(matched));
    }
    kept = std::move(narrowed);
}

}  // namespace

// The rule each name finds, as QueryRuleByName would: in the document the first rule of the
// list whose name equals it ignoring case.
void TBFormattingRuleSetMgr::QueryRulesNamed(ITBFormattingRulesMgr* manager, const K2Vector<WideString>& names,
                                             std::vector<InterfacePtr<ITBRuleData>>& found)
{
    found.clear();
    found.resize(names.size());
    const UIDList* list = manager->EmbedInDocument() ? manager->GetRuleUIDList() : nullptr;
    if (!list || !list->GetDataBase()) {
        for (size_t i = 0; i < names.size(); ++i)
            found[i] = InterfacePtr<ITBRuleData>(manager->QueryRuleByName(PMString(names[i]), nullptr, nullptr));
        return;
    }
    if (!std::equal(names.begin(), names.end(), fMatchNames.begin(), fMatchNames.end())) {
        fMatchNames.assign(names.begin(), names.end());
        fMatchKeys.clear();
        for (size_t i = 0; i < names.size(); ++i) fMatchKeys.push_back(FoldedName(names[i].Units()));
        size_t size = 8;
        while (size < 2 * names.size()) size *= 2;
        fMatchSlots.assign(size, -1);
        for (size_t i = 0; i < fMatchKeys.size(); ++i) {
            size_t at = FoldedHash(fMatchKeys[i]) & (size - 1);
            while (fMatchSlots[at] >= 0) at = (at + 1) & (size - 1);
            fMatchSlots[at] = static_cast<int32>(i);
        }
    }
    const size_t mask = fMatchSlots.size() - 1;
    size_t open = names.size();
    for (int32 r = 0; r < list->Length() && open > 0; ++r) {
        InterfacePtr<ITBRuleData> rule(
            static_cast<ITBRuleData*>(InstantiateInterface(list->GetDataBase(), list->At(r), IID_ITBRULEDATA)));
        if (!rule) continue;
        const WideString& name = rule->GetName();
        const bool ascii =
            std::none_of(name.Units().begin(), name.Units().end(), [](char16_t unit) { return unit >= 0x80; });
        const std::u16string folded = ascii ? std::u16string() : FoldedName(name.Units());
        // Every member whose key the name folds to takes the rule, unless an earlier one did.
        for (size_t at = FoldedHash(ascii ? name.Units() : folded) & mask; fMatchSlots[at] >= 0; at = (at + 1) & mask) {
            const size_t member = static_cast<size_t>(fMatchSlots[at]);
            const std::u16string& key = fMatchKeys[member];
            if (!(ascii ? EqualsFolded(key, name.Units()) : key == folded)) continue;
            InterfacePtr<ITBRuleData>& slot = found[member];
            if (slot || names[member].Length() != name.Length()) continue;
            slot = rule;
            --open;
        }
    }
}

void TBFormattingRuleSetMgr::MatchRules(const WideString& set, ITBProductGroupWrapper* wrapper,
                                        std::vector<MatchedRule>& kept)
{
    if (!SetExists(set) || !wrapper) return;
    if (Utils<ITBDebugUtils> debug; debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogNormal,
                        "TBFormattingRuleSetMgr::GetMatchedRuleList - pWrapper->GetGroupName() = '%s'\r\n",
                        wrapper->GetGroupName().GetUTF8String().c_str());
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    K2Vector<WideString> names;
    if (!manager || GetRules(set, names, nullptr) != kSuccess) return;
    std::vector<InterfacePtr<ITBRuleData>> rules;
    QueryRulesNamed(manager, names, rules);
    const bool group = wrapper->GetType() == 1 || wrapper->GetType() == 2;
    for (size_t i = 0; i < names.size(); ++i) {
        ITBRuleData* rule = rules[i].get();
        if (!rule) continue;
        bool candidate = false;
        if (rule->GetType() == ITBRuleData::eDidizEdoruri)
            candidate = true;
        else if (group)
            candidate = rule->GetUsage() == ITBRuleData::eOncePerGroup &&
                        wrapper->GetGroupName() == PMString(rule->GetGroupUsageName());
        else
            candidate = rule->GetUsage() == ITBRuleData::eOncePerRecord;
        if (!candidate) continue;
        const int32 count = rule->FilterCriteriaMatchCount(wrapper);
        if (count == 0 && !rule->IsDefaultRule()) continue;
        kept.push_back(MatchedRule{count, rule->IsDefaultRule(), names[i], std::move(rules[i])});
    }
    if (kept.empty()) return;
    std::stable_sort(kept.begin(), kept.end(), [](const MatchedRule& a, const MatchedRule& b) {
        if (a.fMatchCount != b.fMatchCount) return a.fMatchCount > b.fMatchCount;
        return a.fIsDefault && !b.fIsDefault;
    });
    KeepAllowedByPagination(::GetUIDRef(this), set, wrapper, kept);
}

void TBFormattingRuleSetMgr::GetMatchedRuleList(const WideString& set, ITBProductGroupWrapper* wrapper,
                                                K2Vector<WideString>& rules)
{
    std::vector<MatchedRule> kept;
    MatchRules(set, wrapper, kept);
    for (const MatchedRule& matched : kept) rules.push_back(matched.fRuleName);
}

ITBRuleData* TBFormattingRuleSetMgr::QueryBestRule(const WideString& set, ITBProductGroupWrapper* wrapper)
{
    std::vector<MatchedRule> kept;
    MatchRules(set, wrapper, kept);
    // The rule the first name finds: the one matched.
    return kept.empty() ? nullptr : kept.front().fRule.forget();
}
