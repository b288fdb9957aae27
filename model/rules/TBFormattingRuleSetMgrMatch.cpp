// Choosing the rules of a set that fit a product or group, best first. A page of products
// asks once per product, so the set's rules are found in one walk of the document's rules
// rather than one walk per name, and what the names found is kept for the next product
// while nothing it was found from has changed.

#include "TBFormattingRuleSetMgr.h"

#include "ITBDebugUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRuleData.h"
#include "TBFormattingRulesFilter.h"
#include "TBID.h"
#include "TBRuleData.h"
#include "TBStringUtils.h"

#include "base/UID.h"
#include "base/UnicodeUtils.h"
#include "database/IDataBase.h"
#include "database/ObjectPresenceListeners.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct TBFormattingRuleSetMgr::MatchedRule {
    int32 fMatchCount;
    bool16 fIsDefault;
    WideString fRuleName;
    InterfacePtr<ITBRuleData> fRule;
    // Where the set lists it.
    size_t fMember;
};

// The set's names as last asked, the rule each found and what matching asks of it. It
// stands while no set has changed, the document's rule list is as it was, no rule has changed
// (TBRuleData::Revision) and no rule of the list has left or come back (undoing a removal
// brings back another object at the same UID). The checks are cheap enough for every call,
// so changes made inside a command sequence or by undo are seen at once.
struct TBFormattingRuleSetMgr::MatchCache {
    MatchCache();
    ~MatchCache();
    MatchCache(const MatchCache&) = delete;
    MatchCache& operator=(const MatchCache&) = delete;

    struct Member {
        ITBRuleData::eRuleType fType = ITBRuleData::eSnippet;
        ITBRuleData::eRuleUsage fUsage = ITBRuleData::eUsageUnknown;
        bool16 fDefault = kFalse;
        PMString fGroupUsageName;
        // The rule's own filters; a rule of another implementation is asked for its count.
        bool fOwnFilters = false;
        std::vector<TBFormattingRulesFilter*> fFilters;
    };
    // What the member's rule holds now.
    static void Read(ITBRuleData* rule, Member& member);

    std::vector<WideString> fNames;
    std::vector<InterfacePtr<ITBRuleData>> fRules;
    std::vector<Member> fMembers;
    // The members whose rule is of another implementation: only they are read again.
    std::vector<uint32> fForeign;
    // Only rules found in the document's list are kept; a storage's are read each time.
    bool fValid = false;
    UIDList fList;
    // DataBaseChanges::Count of the rules managers' implementation when fList was last seen.
    uint64 fListChanges = 0;
    // fList's UIDs in order, for the presence listener to find one among thousands of rules.
    std::vector<UID> fSortedList;

    // The members a wrapper has to test at all, made with a valid cache: a set of thousands
    // of rules, each for the value of a field, would otherwise test every rule's filters
    // against every product. A member whose filters include a text equality (the first
    // such is its key) can only pass for a wrapper whose field of that name holds the
    // value; every other member is tested by every wrapper. Members stay in set order.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    struct KeyField {
        uint32 fKey = 0;
        std::u16string fName;
        std::unordered_map<std::u16string, std::vector<uint32>, TextHash, std::equal_to<>> fByValue;
        // Every member keyed on the field: a numeric field of that name compares numbers.
        std::vector<uint32> fMembers;
    };
    bool fIndexed = false;
    std::vector<KeyField> fKeyFields;
    std::vector<uint32> fEveryWrapper;
    void BuildIndex();
    // The members to test for the wrapper of the scope, in set order.
    void Candidates(TBFormattingRulesFilter::FieldScope& scope, std::vector<uint32>& members) const;
    uint64 fRevision = 0;
    // The set the names were read from, and the sets' revision then: the set another name
    // finds, or any change of the sets, reads them again.
    const TBRuleSet* fSet = nullptr;
    uint64 fSetsRevision = 0;

    static std::vector<MatchCache*>& LiveCaches();
    static void OnPresence(IDataBase* db, UID uid, bool present);
};

// Never destroyed: a document still open when the program ends drops its cache after the
// program's statics are gone.
std::vector<TBFormattingRuleSetMgr::MatchCache*>& TBFormattingRuleSetMgr::MatchCache::LiveCaches()
{
    static auto* caches = new std::vector<MatchCache*>();
    return *caches;
}

void TBFormattingRuleSetMgr::MatchCache::OnPresence(IDataBase* db, UID uid, bool)
{
    for (MatchCache* cache : LiveCaches()) {
        if (!cache->fValid || cache->fList.GetDataBase() != db) continue;
        if (std::binary_search(cache->fSortedList.begin(), cache->fSortedList.end(), uid)) cache->fValid = false;
    }
}

void TBFormattingRuleSetMgr::MatchCache::BuildIndex()
{
    fKeyFields.clear();
    fEveryWrapper.clear();
    for (size_t i = 0; i < fMembers.size(); ++i) {
        if (!fRules[i]) continue;
        const auto at = static_cast<uint32>(i);
        const Member& member = fMembers[i];
        // Another implementation's rule is read again on every call.
        if (!member.fOwnFilters) {
            fEveryWrapper.push_back(at);
            continue;
        }
        if (member.fType != ITBRuleData::eDidizEdoruri && member.fUsage != ITBRuleData::eOncePerRecord &&
            member.fUsage != ITBRuleData::eOncePerGroup)
            continue;  // a candidate for no wrapper
        uint32 key = 0;
        std::u16string_view field, value;
        const auto keyed =
            std::find_if(member.fFilters.begin(), member.fFilters.end(),
                         [&](TBFormattingRulesFilter* filter) { return filter->GetTextEquality(key, field, value); });
        // A default rule is kept whether its filters apply or not.
        if (member.fDefault || keyed == member.fFilters.end()) {
            fEveryWrapper.push_back(at);
            continue;
        }
        auto slot =
            std::find_if(fKeyFields.begin(), fKeyFields.end(), [key](const KeyField& f) { return f.fKey == key; });
        if (slot == fKeyFields.end()) {
            fKeyFields.emplace_back();
            slot = fKeyFields.end() - 1;
            slot->fKey = key;
            slot->fName = std::u16string(field);
        }
        slot->fByValue[std::u16string(value)].push_back(at);
        slot->fMembers.push_back(at);
    }
    fIndexed = true;
}

void TBFormattingRuleSetMgr::MatchCache::Candidates(TBFormattingRulesFilter::FieldScope& scope,
                                                    std::vector<uint32>& members) const
{
    members.assign(fEveryWrapper.begin(), fEveryWrapper.end());
    std::vector<std::u16string_view> contents;
    for (const KeyField& field : fKeyFields) {
        if (!TBFormattingRulesFilter::LoweredContents(scope, field.fKey, field.fName, contents)) {
            members.insert(members.end(), field.fMembers.begin(), field.fMembers.end());
            continue;
        }
        for (const std::u16string_view content : contents) {
            const auto found = field.fByValue.find(content);
            if (found != field.fByValue.end())
                members.insert(members.end(), found->second.begin(), found->second.end());
        }
    }
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
}

void TBFormattingRuleSetMgr::MatchCache::Read(ITBRuleData* rule, Member& member)
{
    member.fType = rule->GetType();
    member.fUsage = rule->GetUsage();
    member.fDefault = rule->IsDefaultRule();
    member.fGroupUsageName = PMString(rule->GetGroupUsageName());
    member.fFilters.clear();
    // Only this implementation is known to change through PreDirty alone, and to hold filters
    // of this class.
    member.fOwnFilters = dynamic_cast<TBRuleData*>(rule) != nullptr;
    if (!member.fOwnFilters) return;
    for (auto filter = rule->begin_filter(); filter != rule->end_filter(); ++filter)
        member.fFilters.push_back(static_cast<TBFormattingRulesFilter*>(filter->get()));
}

// The host hears of the listener only while a cache lives: the plug-in may be unloaded once
// its documents have closed.
TBFormattingRuleSetMgr::MatchCache::MatchCache()
{
    if (LiveCaches().empty()) ObjectPresenceListeners::Add(&OnPresence);
    LiveCaches().push_back(this);
}

TBFormattingRuleSetMgr::MatchCache::~MatchCache()
{
    auto& caches = LiveCaches();
    caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
    if (caches.empty()) ObjectPresenceListeners::Remove(&OnPresence);
}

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
    const ITBPaginationUtils::AllowedRuleNames answer =
        pagination ? pagination->GetAllowedRuleNames(manager, PMString(set), wrapper, 0) : nullptr;
    static const K2Vector<PMString> none;
    // A module that answers no list allows nothing.
    const K2Vector<PMString>& allowed = answer ? *answer : none;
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
        // A module that allows the whole set lists it in the set's order: the name is looked
        // for where the set has it before the whole list is walked.
        const bool found = (matched.fMember < allowed.size() && allowed[matched.fMember] == name) ||
                           std::find(allowed.begin(), allowed.end(), name) != allowed.end();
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

// The set as GetRules finds it in the document: the first whose name equals it ignoring
// case. An equal name needs no case tables.
template <class Sets>
auto FindStoredSet(Sets& sets, const WideString& name) -> decltype(&sets.front())
{
    for (auto& set : sets)
        if (set.GetRuleSetName() == name || TBStringUtils::IsEqual(set.GetRuleSetName(), name, kFalse, kFalse))
            return &set;
    return nullptr;
}

}  // namespace

// The rule each name finds, as QueryRuleByName would: in the document the first rule of the
// list whose name equals it ignoring case.
void TBFormattingRuleSetMgr::QueryRulesNamed(ITBFormattingRulesMgr* manager, const std::vector<WideString>& names,
                                             std::vector<InterfacePtr<ITBRuleData>>& found, const UIDList* list)
{
    found.clear();
    found.resize(names.size());
    if (!list) {
        for (size_t i = 0; i < names.size(); ++i)
            found[i] = InterfacePtr<ITBRuleData>(manager->QueryRuleByName(PMString(names[i]), nullptr, nullptr));
        return;
    }
    // The names folded as the document compares rule names, and a hash table of their places.
    std::vector<std::u16string> keys;
    keys.reserve(names.size());
    for (const WideString& name : names) keys.push_back(FoldedName(name.Units()));
    size_t size = 8;
    while (size < 2 * names.size()) size *= 2;
    std::vector<int32> slots(size, -1);
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t at = FoldedHash(keys[i]) & (size - 1);
        while (slots[at] >= 0) at = (at + 1) & (size - 1);
        slots[at] = static_cast<int32>(i);
    }
    const size_t mask = slots.size() - 1;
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
        for (size_t at = FoldedHash(ascii ? name.Units() : folded) & mask; slots[at] >= 0; at = (at + 1) & mask) {
            const size_t member = static_cast<size_t>(slots[at]);
            const std::u16string& key = keys[member];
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
    if (!manager) return;
    const MatchCache* found = FindRulesOfSet(manager, set);
    if (!found) return;
    const std::vector<WideString>& names = found->fNames;
    const bool group = wrapper->GetType() == 1 || wrapper->GetType() == 2;
    const PMString groupName = group ? wrapper->GetGroupName() : PMString();
    TBFormattingRulesFilter::FieldScope fields(wrapper);
    std::vector<uint32> candidates;
    if (found->fIndexed) {
        found->Candidates(fields, candidates);
    } else {
        candidates.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) candidates[i] = static_cast<uint32>(i);
    }
    kept.reserve(kept.size() + candidates.size());
    for (const uint32 i : candidates) {
        ITBRuleData* rule = found->fRules[i].get();
        if (!rule) continue;
        const MatchCache::Member& member = found->fMembers[i];
        bool candidate = false;
        if (member.fType == ITBRuleData::eDidizEdoruri)
            candidate = true;
        else if (group)
            candidate = member.fUsage == ITBRuleData::eOncePerGroup && groupName == member.fGroupUsageName;
        else
            candidate = member.fUsage == ITBRuleData::eOncePerRecord;
        if (!candidate) continue;
        // The rule's filter match count, from the filters it holds.
        int32 count = 0;
        if (!member.fOwnFilters) {
            count = rule->FilterCriteriaMatchCount(wrapper);
        } else if (std::all_of(member.fFilters.begin(), member.fFilters.end(),
                               [wrapper](TBFormattingRulesFilter* filter) { return filter->CanApply(wrapper); })) {
            count = static_cast<int32>(member.fFilters.size());
        }
        if (count == 0 && !member.fDefault) continue;
        kept.push_back(MatchedRule{count, member.fDefault, names[i], found->fRules[i], i});
    }
    if (kept.empty()) return;
    const auto before = [](const MatchedRule& a, const MatchedRule& b) {
        if (a.fMatchCount != b.fMatchCount) return a.fMatchCount > b.fMatchCount;
        return a.fIsDefault && !b.fIsDefault;
    };
    // A short list is sorted in place, stably: std::stable_sort takes a buffer on every call.
    if (kept.size() > 64) {
        std::stable_sort(kept.begin(), kept.end(), before);
    } else {
        for (size_t i = 1; i < kept.size(); ++i) {
            if (!before(kept[i], kept[i - 1])) continue;
            MatchedRule moving = std::move(kept[i]);
            size_t at = i;
            for (; at > 0 && before(moving, kept[at - 1]); --at) kept[at] = std::move(kept[at - 1]);
            kept[at] = std::move(moving);
        }
    }
    KeepAllowedByPagination(::GetUIDRef(this), set, wrapper, kept);
}

const TBFormattingRuleSetMgr::MatchCache* TBFormattingRuleSetMgr::FindRulesOfSet(ITBFormattingRulesMgr* manager,
                                                                                const WideString& set)
{
    if (!fMatchCache) fMatchCache = std::make_shared<MatchCache>();
    MatchCache& cache = *fMatchCache;
    const UIDList* list = manager->EmbedInDocument() ? manager->GetRuleUIDList() : nullptr;
    if (list && !list->GetDataBase()) list = nullptr;
    const TBRuleSet* stored = fSetName.IsEmpty() ? FindStoredSet(fStoredSets, set) : nullptr;
    // The rule list is as it was while no rules manager has changed; after a change of one, while
    // it holds the same rules.
    const uint64 listChanges = DataBaseChanges::Count(kTBFormattingRulesMgrImpl);
    const auto sameList = [&] {
        if (listChanges == cache.fListChanges) return true;
        if (!(*list == cache.fList)) return false;
        cache.fListChanges = listChanges;
        return true;
    };
    if (cache.fValid && list && stored && cache.fRevision == TBRuleData::Revision() &&
        cache.fSetsRevision == fSetsRevision && cache.fSet == stored && sameList()) {
        for (const uint32 i : cache.fForeign) MatchCache::Read(cache.fRules[i], cache.fMembers[i]);
        return &cache;
    }

    cache.fValid = false;
    cache.fIndexed = false;
    K2Vector<WideString> names;
    if (GetRules(set, names, nullptr) != kSuccess) return nullptr;
    cache.fNames.assign(names.begin(), names.end());
    QueryRulesNamed(manager, cache.fNames, cache.fRules, list);
    cache.fMembers.resize(cache.fNames.size());
    cache.fForeign.clear();
    for (size_t i = 0; i < cache.fMembers.size(); ++i) {
        if (!cache.fRules[i]) continue;
        MatchCache::Read(cache.fRules[i], cache.fMembers[i]);
        if (!cache.fMembers[i].fOwnFilters) cache.fForeign.push_back(static_cast<uint32>(i));
    }
    if (!list || !stored) return &cache;
    cache.fList = *list;
    cache.fListChanges = listChanges;
    cache.fSortedList.clear();
    for (int32 i = 0; i < list->Length(); ++i) cache.fSortedList.push_back(list->At(i));
    std::sort(cache.fSortedList.begin(), cache.fSortedList.end());
    cache.BuildIndex();
    cache.fSet = stored;
    cache.fSetsRevision = fSetsRevision;
    // Taken after the walk: rules read from the document on the way count as changed.
    cache.fRevision = TBRuleData::Revision();
    cache.fValid = true;
    return &cache;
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
