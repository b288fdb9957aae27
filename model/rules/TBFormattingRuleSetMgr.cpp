/*
 * Keeps a document's rule sets in fStoredSets and sends work either to them or to a rule storage:
 * an empty fSetName means the document, any other value a storage handled by the F_ methods. In
 * the document branch the public edit methods first check the name and fill in the error text,
 * then pass the change on as a command. The methods that call PreDirty change the stored fields in
 * place, and that call has to come before the change. Stories refer to a set by its name, so
 * renaming a set also means renaming it in the stories that use it. ReadWrite and P_ReadWriteXML
 * carry the list to and from a stream and XML.
 */
#include "TBFormattingRuleSetMgr.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRuleData.h"
#include "ITBUtils.h"
#include "ITBWStringListData.h"
#include "ITBXMLClassMapper.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "user/CAlert.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IStoryList.h"
#include "user/TaskProgressBar.h"
#include "ITBRuleSetFacade.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

REGISTER_PERSISTENT_IMPLEMENTATION(TBFormattingRuleSetMgr, kTBFormattingRuleSetMgrImpl)

namespace fs = std::filesystem;

namespace {

// The third argument decides whether letter case counts. With kFalse "Body" and "body" are the
// same set; P_GetRuleSetIndex passes kTrue and tells them apart, so the two lookups can differ for
// one name.
bool16 SameIgnoringCase(const WideString& a, const WideString& b) { return TBStringUtils::IsEqual(a, b, kFalse, kFalse); }

}  // namespace

// The text opens a quotation mark that `tail` has to close, so a tail starts with one: "Body" with
// the not-found tail gives: The rule set "Body": rule set not found. The finished text is marked
// as not translatable because it holds a user's name and is no string key.
void TBFormattingRuleSetMgr::SetSetError(PMString& error, const WideString& name, const char* tail)
{
    error = PMString("The rule set \"", PMString::kDontTranslateDuringCall);
    error.Append(PMString(name));
    error.Append(tail);
    error.SetTranslatable(kFalse);
}

TBFormattingRuleSetMgr::TBFormattingRuleSetMgr(IPMUnknown* boss) : CPMUnknown<ITBFormattingRuleSetMgr>(boss)
{
    // The session preference is just the starting value. If it cannot be read, the field keeps its
    // default, and a stream of version 2 or later replaces it in ReadWrite.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 populate = kFalse;
    if (settings && settings->GetKeyValueAsBool(PMString("PopulateFormattingRulesOnDrop"), populate, PMString("Tabrova")))
        fPopulateOnDrop = populate;
}

WideString TBFormattingRuleSetMgr::P_GetNthRuleSetName(int32 index) const
{
    // An index outside the list gives an empty name instead of an access past the vector: with
    // three sets, both -1 and 3 do so.
    return index < 0 || index >= P_GetRuleSetCount() ? WideString()
                                                     : fStoredSets[static_cast<size_t>(index)].GetRuleSetName();
}

// Letter case counts here, and -1 means not found. Callers test for a negative value, as 0 is the
// first set.
int32 TBFormattingRuleSetMgr::P_GetRuleSetIndex(const WideString& name) const
{
    for (int32 i = 0; i < P_GetRuleSetCount(); ++i)
        if (TBStringUtils::IsEqual(fStoredSets[static_cast<size_t>(i)].GetRuleSetName(), name, kTrue, kFalse)) return i;
    return -1;
}

// The result points into fStoredSets, so it holds only until a set is added or erased. If several
// names differ in case only, the first in the list is taken.
TBRuleSet* TBFormattingRuleSetMgr::FindSetIgnoringCase(const WideString& name)
{
    for (TBRuleSet& set : fStoredSets)
        if (SameIgnoringCase(set.GetRuleSetName(), name)) return &set;
    return nullptr;
}

// Letter case is ignored, and the first match is used. When no set matches, `rules` is left as it
// came in.
ErrorCode TBFormattingRuleSetMgr::P_GetRuleSetRulesList(const WideString& name, K2Vector<WideString>& rules) const
{
    for (const TBRuleSet& set : fStoredSets) {
        if (!SameIgnoringCase(set.GetRuleSetName(), name)) continue;
        set.GetRuleList(rules);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode TBFormattingRuleSetMgr::P_UpdateRuleSet(int32 index, const WideString& name,
                                                  const K2Vector<WideString>& rules)
{
    const UIDRef self = ::GetUIDRef(this);
    IDataBase* db = self.GetDataBase();
    // The command is aimed at the document's root. Its UID can be asked for only when there is a
    // database, so a null one gives an empty list here and the check below ends the call before
    // anything is processed.
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBAddOrUpdateRuleSetCmdBoss, db ? UIDList(UIDRef(db, db->GetRootUID())) : UIDList()));
    InterfacePtr<IIntData> at(command, IID_IINTDATA);
    InterfacePtr<IWideStringData> setName(command, IID_IWIDESTRINGDATA);
    InterfacePtr<ITBWStringListData> names(command, IID_ITBWSTRINGLISTDATA);
    if (!db || !command || !at || !setName || !names) return kFailure;
    at->Set(index);
    setName->Set(name);
    names->SetStringList(rules);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The caller gets the failure as the return value. Left in the global error code as well, it
    // would make commands that follow fail too.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// A set that does not exist yet is created and put at the end of the list, so this serves both for
// adding a set and for extending one.
void TBFormattingRuleSetMgr::P_AddRulesToRuleSet(const WideString& name, const K2Vector<WideString>& rules)
{
    PreDirty();
    if (TBRuleSet* set = FindSetIgnoringCase(name)) return set->AddRuleList(rules);
    TBRuleSet added(name);
    added.AddRuleList(rules);
    fStoredSets.push_back(added);
}

void TBFormattingRuleSetMgr::P_UpdateRuleSetRulesList(const WideString& name, const K2Vector<WideString>& rules)
{
    TBRuleSet* set = FindSetIgnoringCase(name);
    // Unlike P_AddRulesToRuleSet this creates no set. The lookup comes before PreDirty so that an
    // unknown name leaves the object unmarked.
    if (!set) return;
    PreDirty();
    set->UpdateRuleList(rules);
}

void TBFormattingRuleSetMgr::P_UpdateRuleSetName(int32 index, const WideString& name)
{
    if (index < 0 || index >= P_GetRuleSetCount() || fStoredSets[static_cast<size_t>(index)].GetRuleSetName() == name)
        return;
    PreDirty();
    // A story that cannot follow keeps the old name; the set is renamed all the same.
    RenameRuleSetInDocument(fStoredSets[static_cast<size_t>(index)].GetRuleSetName(), name);
    // The entry is renamed last because the call above reads the old name from it, and needs that
    // name to find the stories that carry it.
    fStoredSets[static_cast<size_t>(index)].SetRuleSetName(name);
}

// An unknown name changes nothing. Erasing moves the later sets down, so an index fetched earlier
// no longer fits: with A, B and C, removing A takes C from 2 to 1.
void TBFormattingRuleSetMgr::P_RemoveRuleSet(const WideString& name)
{
    const int32 index = P_GetRuleSetIndex(name);
    if (index < 0) return;
    PreDirty();
    fStoredSets.erase(fStoredSets.begin() + index);
}

// Each name gets a command of its own, and the first failure ends the loop. Sets removed before it
// are not put back here; a caller that needs all or nothing has to wrap the call in an abortable
// sequence, as ImportFormattingRules does. An empty list succeeds.
ErrorCode TBFormattingRuleSetMgr::P_RemoveRuleSets(const K2Vector<WideString>& names)
{
    ErrorCode result = kSuccess;
    for (const WideString& name : names) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRemoveRuleSetCmdBoss, UIDList(::GetUIDRef(this))));
        InterfacePtr<IWideStringData> setName(command, IID_IWIDESTRINGDATA);
        InterfacePtr<IBoolData> flag(command, IID_IBOOLDATA);
        if (!command || !setName || !flag) return kFailure;
        setName->Set(name);
        flag->Set(kFalse);
        result = CmdUtils::ProcessCommand(command);
        if (result != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return result;
        }
    }
    return result;
}

ErrorCode TBFormattingRuleSetMgr::P_CopyRuleSet(const WideString& from, const WideString& to)
{
    if (P_GetRuleSetIndex(from) < 0) return kFailure;
    // Onto itself the rules would only be added to the set that holds them already.
    if (from == to) return kSuccess;
    K2Vector<WideString> rules;
    P_GetRuleSetRulesList(from, rules);
    // The index -1 stands for no stored entry, so the command has only the name `to` to go by.
    return P_UpdateRuleSet(-1, to, rules);
}

ErrorCode TBFormattingRuleSetMgr::RemoveRuleSets(const K2Vector<WideString>& names, PMString& error)
{
    if (!fSetName.IsEmpty()) return F_RemoveRuleSets(names, error);
    // All names are checked before the first removal. If A exists and X does not, asking for both
    // reports X and A stays.
    for (const WideString& name : names)
        if (P_GetRuleSetIndex(name) < 0) {
            SetSetError(error, name, "\": rule set not found.");
            return kFailure;
        }
    return P_RemoveRuleSets(names);
}

ErrorCode TBFormattingRuleSetMgr::CopyRuleSet(const WideString& from, const WideString& to, PMString& error)
{
    if (!fSetName.IsEmpty()) return F_CopyRuleSet(from, to, error);
    // P_CopyRuleSet makes the same test but has no way to give a reason, so it is made here first
    // to fill in `error`.
    if (P_GetRuleSetIndex(from) < 0) {
        SetSetError(error, from, "\": rule set not found.");
        return kFailure;
    }
    return P_CopyRuleSet(from, to);
}

// In the document the set being renamed is left out of the clash test, so a new spelling of its
// own name is not refused. With the sets "body" and "Head", renaming "body" to "Body" gets past
// the test, while "HEAD" is reported as existing already.
ErrorCode TBFormattingRuleSetMgr::RenameRuleSet(const WideString& oldName, const WideString& newName, PMString& error)
{
    if (!fSetName.IsEmpty()) return F_RenameRuleSet(oldName, newName, error);
    const int32 index = P_GetRuleSetIndex(oldName);
    // An unknown set used to be added under the index -1: report it instead.
    if (index < 0) {
        SetSetError(error, oldName, "\": rule set not found.");
        return kFailure;
    }
    if (oldName == newName) return kSuccess;
    // The renamed set's rules are written to the first set of the new name (letter case
    // ignored): another set of that name would lose its own rules.
    for (int32 i = 0; i < P_GetRuleSetCount(); ++i)
        if (i != index && SameIgnoringCase(fStoredSets[static_cast<size_t>(i)].GetRuleSetName(), newName)) {
            SetSetError(error, newName, "\" exists already.");
            return kFailure;
        }
    // The command carries the index, the new name and the whole rule list, so the rules are
    // fetched under the old name before it is sent.
    K2Vector<WideString> rules;
    P_GetRuleSetRulesList(oldName, rules);
    return P_UpdateRuleSet(index, newName, rules);
}

ErrorCode TBFormattingRuleSetMgr::ExportRuleSet(const WideString& set, const IDFile& folder)
{
    K2Vector<WideString> rules;
    GetRules(set, rules, nullptr);
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (rules.empty() || !manager) return kFailure;
    PMString title("0x53500kTBUIExportingFormattingRulesTextKey");
    title.Translate();
    title.Append("...");
    TaskProgressBar bar(title, static_cast<int32>(rules.size()));
    // One rule that could not be written fails the export, wherever it stands in the set.
    bool exported = false;
    ErrorCode failed = kSuccess;
    for (size_t i = 0; i < rules.size(); ++i) {
        bar.SetPosition(static_cast<int32>(i));
        InterfacePtr<ITBRuleData> rule(manager->QueryRuleByName(PMString(rules[i]), nullptr, nullptr));
        if (!rule) continue;
        const ErrorCode result = rule->Export(folder);
        if (result == kSuccess)
            exported = true;
        else if (failed == kSuccess)
            failed = result;
    }
    // A rule that cannot be found is passed over and does not count as a failure by itself. One
    // written and one missing gives kSuccess; one written and one failed gives the failure; all
    // missing gives kFailure, as nothing was exported. After a failure the remaining rules are
    // still tried, and the first error is the one returned.
    if (failed != kSuccess) return failed;
    return exported ? kSuccess : kFailure;
}

// Only stories whose applied set equals the old name are touched, each through its facade's
// command. The first failure ends the loop, so stories before it already carry the new name and
// those after it still the old one.
ErrorCode TBFormattingRuleSetMgr::RenameRuleSetInDocument(const WideString& oldName, const WideString& newName) const
{
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    if (!stories) return kFailure;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITBRuleSetFacade> facade(stories->GetNthTextModelUID(i), IID_ITBRULESETFACADE);
        if (!facade || facade->GetAppliedRuleSet() != oldName) continue;
        if (const ErrorCode result = facade->ProcessSetAppliedRuleSetCmd(newName); result != kSuccess) return result;
    }
    return kSuccess;
}

ErrorCode TBFormattingRuleSetMgr::UpdateRuleSet(const WideString& name, const K2Vector<WideString>& rules,
                                                PMString& error)
{
    if (!fSetName.IsEmpty()) return F_UpdateRuleSet(name, rules, error);
    const int32 index = P_GetRuleSetIndex(name);
    // An unknown set used to be added under the index -1: report it instead.
    if (index < 0) {
        SetSetError(error, name, "\": rule set not found.");
        return kFailure;
    }
    return P_UpdateRuleSet(index, name, rules);
}

// The answer is for the store in use. The imports choose between UpdateRuleSet and AddRuleSet by
// it, so it has to look in the same store those two write to.
bool16 TBFormattingRuleSetMgr::SetExists(const WideString& name) const
{
    if (fSetName.IsEmpty()) return P_GetRuleSetIndex(name) >= 0 ? kTrue : kFalse;
    return F_SetExists(name);
}

// This only switches the store. The document's sets stay in fStoredSets while a storage is in use
// and are there again once the name is empty.
void TBFormattingRuleSetMgr::SetSetName(const PMString& name)
{
    if (fSetName == name) return;
    PreDirty();
    fSetName = name;
}

ErrorCode TBFormattingRuleSetMgr::ProcessSetRuleSetCmd(const PMString& storage)
{
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBFormattingRulesSetStoreInDocumentCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (!command || !data) return kFailure;
    data->Set(storage);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// One routine serves both directions: the Xfer calls write when saving and fill the variables when
// reading, so the order of the calls is the stream's format. A new field has to go at the end,
// under a higher version number.
void TBFormattingRuleSetMgr::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 version = 3;
    stream->XferInt32(version);
    int32 count = static_cast<int32>(fStoredSets.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        // The count goes up with each read, so a value noted earlier shows that the list has been
        // replaced since.
        ++fSetsRevision;
        fStoredSets.clear();
        // One set at a time, each read into a new one: a damaged count ends with the stream.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            fStoredSets.emplace_back();
            fStoredSets.back().ReadWrite(stream);
        }
    } else {
        for (TBRuleSet& set : fStoredSets) set.ReadWrite(stream);
    }
    // When reading, `version` now holds the stream's own number. A version 1 stream ends after the
    // sets, version 2 adds the drop flag and version 3 the storage name; a field the stream lacks
    // keeps the value it had.
    if (version > 1) stream->XferBool(fPopulateOnDrop);
    if (version > 2) fSetName.ReadWrite(stream);
}

WideString TBFormattingRuleSetMgr::GetNewUniqueRuleSetName(const WideString* base)
{
    WideString text;
    if (base) {
        text = *base;
    } else {
        PMString key("0x53500kTBFormattingRulesNewRuleSetStringKey");
        key.Translate();
        text = WideString(key);
    }
    // The bare text is tried first, then numbers from 1 after a space. If "Body" and "Body 1"
    // exist, the result is "Body 2". Names are tested with SetExists, so they are unique in the
    // store in use, be it the document or a storage.
    for (int32 i = 0;; ++i) {
        WideString candidate(text);
        if (i > 0) candidate.Append(WideString((" " + std::to_string(i)).c_str()));
        if (!SetExists(candidate)) return candidate;
    }
}

// This looks at the document's own sets even while a storage is in use, where SetExists would ask
// the storage.
bool16 TBFormattingRuleSetMgr::P_DoesRuleSetExist(const WideString& name) const
{
    for (const TBRuleSet& set : fStoredSets)
        if (set.GetRuleSetName() == name) return kTrue;
    return kFalse;
}

// Only the document's sets are searched. Names are added to what `sets` already holds, each once,
// and one shared rule is enough for a set to count. No match is still kSuccess.
ErrorCode TBFormattingRuleSetMgr::GetRuleSetsUsingRules(const K2Vector<WideString>& rules, K2Vector<WideString>& sets)
{
    for (const TBRuleSet& set : fStoredSets) {
        const bool uses = std::any_of(set.GetRules().begin(), set.GetRules().end(), [&](const WideString& rule) {
            return std::find(rules.begin(), rules.end(), rule) != rules.end();
        });
        if (uses && std::find(sets.begin(), sets.end(), set.GetRuleSetName()) == sets.end())
            sets.push_back(set.GetRuleSetName());
    }
    return kSuccess;
}

namespace {

// The stories the frames show, each once, in the order first met.
UIDList StoriesOf(const UIDList& items)
{
    // UIDs mean something only within their database, so the list is tied to that of the items.
    // Without the utilities it stays empty, which ApplyRuleSet answers with kCancel.
    UIDList stories(items.GetDataBase());
    Utils<ITBUtils> utils;
    if (utils) utils->GetTextModels(items, stories);
    return stories;
}

}  // namespace

ErrorCode TBFormattingRuleSetMgr::ApplyRuleSet(const UIDList& items, const WideString& set, bool16 reapply)
{
    const UIDList stories = StoriesOf(items);
    bool faced = false;
    // A set that could not be placed again into a story must not pass for done: the first
    // story it failed on gives the result, after every story is named.
    ErrorCode reapplied = kSuccess;
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITBRuleSetFacade> facade(stories.GetRef(i), IID_ITBRULESETFACADE);
        if (!facade) continue;
        faced = true;
        // A story that cannot take the name ends the call at once, while a failed reapply lets the
        // loop go on. If reapplying fails on the second of three stories, the third is still named
        // and reapplied, and the second's error is returned.
        if (const ErrorCode result = facade->ProcessSetAppliedRuleSetCmd(set); result != kSuccess) return result;
        if (!reapply) continue;
        const ErrorCode result = facade->ReApplyRuleSet(nullptr, nullptr, nullptr);
        if (result != kSuccess && reapplied == kSuccess) reapplied = result;
    }
    // 2 (kCancel): nothing to apply the set to.
    return faced ? reapplied : kCancel;
}

ErrorCode TBFormattingRuleSetMgr::GetAppliedRuleSets(const UIDList& items, K2Vector<WideString>& sets)
{
    const UIDList stories = StoriesOf(items);
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITBRuleSetFacade> facade(stories.GetRef(i), IID_ITBRULESETFACADE);
        if (!facade) continue;
        const WideString name = facade->GetAppliedRuleSet();
        // Stories sharing a set give one entry. `sets` is not emptied first, so names from an
        // earlier call stay and are not repeated.
        if (std::find(sets.begin(), sets.end(), name) == sets.end()) sets.push_back(name);
    }
    return kSuccess;
}

bool16 TBFormattingRuleSetMgr::IsRuleSetApplied(const WideString& set) const
{
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    // Without the stories it cannot be ruled out: a caller about to remove the set must not.
    if (!stories) return kTrue;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITBRuleSetFacade> facade(stories->GetNthTextModelUID(i), IID_ITBRULESETFACADE);
        // A story whose facade cannot be had counts as using the set, by the same caution as
        // above. RenameRuleSetInDocument passes over such a story instead.
        if (!facade || facade->GetAppliedRuleSet() == set) return kTrue;
    }
    return kFalse;
}

void TBFormattingRuleSetMgr::RemoveInvalidRules(TBRuleSet& set) const
{
    InterfacePtr<ITBFormattingRulesMgr> rules(this, IID_ITBFORMATTINGRULESMGR);
    // The loop runs from the end because removing a rule moves the later ones down. With three
    // rules it visits 2, 1 and 0, so a removal never shifts a rule still to be checked.
    for (int32 i = set.GetRuleCount(); i-- > 0;) {
        InterfacePtr<ITBRuleData> rule(rules ? rules->P_QueryRuleByName(set.GetRules()[static_cast<size_t>(i)])
                                             : nullptr);
        if (!rule) set.RemoveRuleByIndex(i);
    }
}

ErrorCode TBFormattingRuleSetMgr::P_ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFailure;
    const PMString setElement("RuleSet");
    if (mapper->IsWriting()) {
        TBRefCountedPtr<ITBXMLClassMapper> sets(mapper->CreateChildNodeMapper(PMString("RuleSets")), kFalse);
        for (TBRuleSet& set : fStoredSets) {
            TBRefCountedPtr<ITBXMLClassMapper> element(sets->CreateChildNodeMapper(setElement), kFalse);
            if (const int32 result = set.ReadWriteXML(element.get()); result != kSuccess) return result;
        }
        return kSuccess;
    }
    PreDirty();
    // Reading replaces the document's sets and does not merge with them.
    fStoredSets.clear();
    TBRefCountedPtr<ITBXMLClassMapper> sets(mapper->GetChildNodeMapper(PMString("RuleSets"), kTrue), kFalse);
    TBRefCountedList<ITBXMLClassMapper> elements;
    sets->ReadCollectionOf(elements, setElement, 0, 0x7fffffff);
    for (int32 i = 0; i < elements.Length(); ++i) {
        ITBXMLClassMapper* element = elements.GetAt(static_cast<uint32>(i));
        TBRuleSet set;
        if (const int32 result = set.ReadWriteXML(element); result != kSuccess) return result;
        // Rules are looked up in the document, so they have to be there before the sets are read;
        // a rule brought in later would already have been dropped from its set.
        RemoveInvalidRules(set);
        fStoredSets.push_back(std::move(set));
    }
    return kSuccess;
}

ErrorCode TBFormattingRuleSetMgr::P_RemoveRuleFromAllSets(const WideString& rule)
{
    PreDirty();
    // A set that loses its last rule here stays in the list as an empty set.
    for (TBRuleSet& set : fStoredSets) set.RemoveRule(rule);
    return kSuccess;
}

void TBFormattingRuleSetMgr::SyncOnRuleNameChange(const WideString& oldName, const WideString& newName)
{
    if (oldName == newName) return;
    if (!fSetName.IsEmpty()) {
        // What a storage's sets could not follow is not the renamed rule's failure.
        PMString ignored;
        F_SyncOnRuleNameChange(oldName, newName, ignored);
        return;
    }
    for (TBRuleSet& set : fStoredSets) {
        // Sets without the rule are skipped before PreDirty, so renaming a rule that no set holds
        // leaves the object unmarked.
        if (set.GetRuleIndex(PMString(oldName)) < 0) continue;
        PreDirty();
        set.SyncOnRuleNameChange(oldName, newName);
    }
}

void TBFormattingRuleSetMgr::SetShouldPopulateOnDrop(bool16 populate)
{
    if (fPopulateOnDrop == populate) return;
    PreDirty();
    fPopulateOnDrop = populate;
}

ErrorCode TBFormattingRuleSetMgr::ProcessSetPopulateOnDragNDropCmd(bool16 populate)
{
    InterfacePtr<ICommand> command(
        CmdUtils::CreateCommand(kTBFormattingRulesSetPopulateOnDragNDropCmdBoss, UIDList(::GetUIDRef(this))));
    InterfacePtr<IBoolData> data(command, IID_IBOOLDATA);
    if (!command || !data) return kFailure;
    data->Set(populate);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode TBFormattingRuleSetMgr::RemoveRuleFromRuleSet(const WideString& set, const WideString& rule,
                                                        PMString& error)
{
    if (fSetName.IsEmpty()) return P_RemoveRuleInRuleSet(set, rule);
    InterfacePtr<ITBFormattingRulesMgr> manager(this, IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFailure;
    // The set's folder may be spelled in another letter case than the set name given, so the name
    // is resolved to the actual folder first.
    const ErrorCode result = manager->F_RemoveRuleInRuleSet(F_FolderNameOf(set, nullptr), rule, error);
    DoNotifySetAdded();
    return result;
}

ErrorCode TBFormattingRuleSetMgr::P_RemoveRuleInRuleSet(const WideString& set, const WideString& rule)
{
    IDataBase* db = ::GetDataBase(this);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(
        kTBRemoveRulesFromRuleSetCmdBoss, db ? UIDList(UIDRef(db, db->GetRootUID())) : UIDList()));
    InterfacePtr<IWideStringData> setName(command, IID_IWIDESTRINGDATA);
    InterfacePtr<ITBWStringListData> names(command, IID_ITBWSTRINGLISTDATA);
    if (!db || !command || !setName || !names) return kFailure;
    setName->Set(set);
    // The command takes a list of rules, so the single one is passed as a list of one.
    K2Vector<WideString> one;
    one.push_back(rule);
    names->SetStringList(one);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBFormattingRuleSetMgr::P_RemoveRulesFromRuleSet(const WideString& name, const K2Vector<WideString>& rules)
{
    PreDirty();
    // The pointer stays good through the loop, as removing rules changes the set itself and not
    // fStoredSets. Letter case of the set name is ignored, and an unknown set loses nothing.
    TBRuleSet* set = FindSetIgnoringCase(name);
    if (!set) return;
    for (const WideString& rule : rules) set->RemoveRule(rule);
}
