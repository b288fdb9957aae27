/*
 * Keeps a document's formatting rules as an ordered list of UIDs, with lookup by position or by
 * name, and reads and writes that list in the document and in XML. Callers that name no storage
 * get the document's own list or the F_ functions, depending on whether a rule set name is set.
 * The Process functions wrap an edit in a command and hand back its result, while the functions
 * that edit the list directly call PreDirty first. Text markers and frames refer to a rule by its
 * name, not its UID, so a rename has to walk the stories and then the page items.
 */
#include "TBFormattingRulesMgr.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBLayoutUtils.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBWStringListData.h"
#include "ITBXMLClassMapper.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUpdateDocumentStats.h"

#include "base/IPMStream.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IStoryList.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <unicode/coll.h>
#include "base/UnicodeUtils.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

REGISTER_PERSISTENT_IMPLEMENTATION(TBFormattingRulesMgr, kTBFormattingRulesMgrImpl)

namespace {

// The equality used to look a rule up by name. Contains and the rename functions compare with ==
// instead, so they need the name exactly as it is stored.
bool16 SameRuleName(const WideString& a, const WideString& b) { return TBStringUtils::IsEqual(a, b, kFalse, kFalse); }

// A failed command leaves the global error code at success: the caller reports in its own words.
ErrorCode Settle(ErrorCode result)
{
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// A UIDRef without a database, such as UIDRef::gNull, gives null. Otherwise the caller owns a
// reference to the result, which is why the callers here hold it in an InterfacePtr.
ITBRuleData* QueryRuleData(const UIDRef& rule)
{
    return rule.GetDataBase() ? static_cast<ITBRuleData*>(
                                    InstantiateInterface(rule.GetDataBase(), rule.GetUID(), IID_ITBRULEDATA))
                              : nullptr;
}

// The collator of the language the sort follows; process-wide for the length of one sort.
icu::Collator* sortLanguage = nullptr;

// The order std::sort works by, so it must stay a strict weak ordering. Names that collate as
// equal have no promised order among themselves, since std::sort is not stable.
bool _CompareRules(const UIDRef& a, const UIDRef& b)
{
    InterfacePtr<ITBRuleData> first(QueryRuleData(a));
    InterfacePtr<ITBRuleData> second(QueryRuleData(b));
    // Entries without rule data go last and equal each other, which keeps the order strict.
    if (!first || !second) return first && !second;
    // Without a collator all rules that have data compare as equal; SortRulesList returns before
    // sorting in that case.
    if (!sortLanguage) return false;
    const icu::UnicodeString x(first->GetName().Units().data(), first->GetName().Length());
    const icu::UnicodeString y(second->GetName().Units().data(), second->GetName().Length());
    UErrorCode status = U_ZERO_ERROR;
    return sortLanguage->compare(x, y, status) == UCOL_LESS;
}

// Null when there is no default language, its locale name is unusable or ICU has no collator to
// give; SortRulesList then leaves the order as it is.
std::unique_ptr<icu::Collator> DefaultLanguageCollator()
{
    InterfacePtr<ILanguage> language(LanguageUtils::QueryDefaultLanguage());
    if (!language) return nullptr;
    const icu::Locale locale(language->GetICULocaleName().GetUTF8String().c_str());
    if (locale.isBogus()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    return U_FAILURE(status) ? nullptr : std::move(collator);
}

// The rule persist data of a record-marker run's attribute, or null.
ITBRulePersistData* QueryRunRuleData(const TextAttributeRunIterator& run)
{
    // A run without attribute bosses has no rule to name. Otherwise just the first boss is asked,
    // and the caller owns the reference it gets.
    if (run->CountBosses() == 0) return nullptr;
    return static_cast<ITBRulePersistData*>(run->QueryBossN(0, IID_ITBRULEPERSISTDATA));
}

// Exact comparison, so "Card" and "card" count as two names here although the rule lookup treats
// them as one.
bool16 Contains(const K2Vector<WideString>& names, const WideString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end() ? kTrue : kFalse;
}

// Visitor for the walk over page items: it renames in place where an item's rule name is exactly
// the old one. The answer is kTrue for items without rule data or with another rule too, so a
// mismatch does not count as a failure.
class RenameRuleItemManipulator : public ITBLayoutUtils::ITBLayoutManipulator {
public:
    RenameRuleItemManipulator(WideString oldName, WideString newName)
        : fOldName(std::move(oldName)), fNewName(std::move(newName))
    {
    }
    int32 ManipulateItem(IHierarchy* item) override
    {
        InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
        if (data && data->GetRuleName() == fOldName) data->SetRuleName(fNewName);
        return kTrue;
    }

private:
    WideString fOldName;
    WideString fNewName;
};

}  // namespace

TBFormattingRulesMgr::TBFormattingRulesMgr(IPMUnknown* boss)
    : CPMUnknown<ITBFormattingRulesMgr>(boss)
{
}

// The list may have been made before this object had a database, and its UIDs can be turned into
// UIDRefs only with one. The first call that finds a database moves the UIDs, in order, to a list
// bound to it; later calls return that list directly. The result is the member itself, so whoever
// changes it must call PreDirty beforehand.
UIDList& TBFormattingRulesMgr::List() const
{
    if (fRules.GetDataBase() || !::GetDataBase(this)) return fRules;
    UIDList onDataBase(::GetDataBase(this));
    for (int32 i = 0; i < fRules.Length(); ++i) onDataBase.Append(fRules[i]);
    fRules = onDataBase;
    return fRules;
}

// The stream holds an int32 count and then that many references in list order. Reading and writing
// must keep the same sequence.
void TBFormattingRulesMgr::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 count = fRules.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        // Reading replaces the old list, and binds the new one to the database at once.
        fRules = UIDList(::GetDataBase(this));
        // The count comes from the stream, so the loop also stops when the stream goes bad rather
        // than running on to a count it cannot fill.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            UID uid = kInvalidUID;
            stream->XferReference(uid);
            fRules.Append(uid);
        }
        return;
    }
    for (int32 i = 0; i < count; ++i) {
        UID uid = fRules[i];
        stream->XferReference(uid);
    }
}

// The item the add and remove commands are given to work on; gNull while the list has no database.
UIDRef TBFormattingRulesMgr::DocumentRoot() const
{
    IDataBase* db = List().GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

// An empty set name, or no set manager on this object, means that the document's own rules are in
// use.
bool16 TBFormattingRulesMgr::EmbedInDocument() const
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(this, IID_ITBFORMATTINGRULESETMGR);
    return !sets || sets->GetSetName().IsEmpty() ? kTrue : kFalse;
}

void TBFormattingRulesMgr::GetRulesList(K2Vector<WideString>& names, const PMString* folder) const
{
    // A null folder leaves the choice to EmbedInDocument, an empty one asks for the document's
    // rules whatever set is named, and any other goes to F_GetRuleList.
    if (folder ? folder->IsEmpty() : EmbedInDocument()) return P_GetRulesList(names);
    F_GetRuleList(names, folder);
}

ITBRuleData* TBFormattingRulesMgr::QueryRuleByName(const PMString& name, PMString* error, const PMString* storage)
{
    // The storage is chosen as in GetRulesList. The not-found message is written only when the
    // caller left the choice open: with an explicitly empty storage a missing rule gives null and
    // leaves `error` untouched.
    if (storage ? storage->IsEmpty() : EmbedInDocument()) {
        ITBRuleData* rule = P_QueryRuleByName(WideString(name));
        if (!rule && !storage && error) *error = FormattingRuleNotFoundError(WideString(name));
        return rule;
    }
    return F_QueryRuleByName(WideString(name), error, storage);
}

void TBFormattingRulesMgr::CopyRuleData(ITBRuleData* from, ITBRuleData* to) const
{
    if (from && to) to->Copy(from);
}

void TBFormattingRulesMgr::ResetRuleData(ITBRuleData* rule) const
{
    if (rule) rule->Reset(kTrue);
}

// Tries the base name bare, then with " 1", " 2" and so on until no rule answers to it. With
// "Card" and "Card 1" taken the result is "Card 2". The search covers the storage in use at the
// moment, and nothing is reserved: a second call before the rule is created gives the same name.
WideString TBFormattingRulesMgr::GetNewUniqueRuleName(const WideString* base)
{
    PMString text("0x53500kTBFormattingRulesNewRuleStringKey");
    text.Translate();
    const WideString root = base ? *base : WideString(text);
    for (int32 i = 0;; ++i) {
        WideString candidate = root;
        if (i > 0) {
            std::string suffix(" ");
            suffix += std::to_string(i);
            candidate.Append(WideString(suffix.c_str()));
        }
        InterfacePtr<ITBRuleData> found(QueryRuleByName(PMString(candidate), nullptr, nullptr));
        if (!found) return candidate;
    }
}

PMString TBFormattingRulesMgr::FormattingRuleNotFoundError(const WideString& name) const
{
    PMString message("0x53500kTBFormattingRuleNotFoundErrorKey");
    message.Translate();
    std::u16string units = message.Units();
    // One replacement only, so a rule name that itself contains "~1" is inserted as it stands and
    // not expanded again.
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, name.Units());
    PMString error{WideString(std::u16string_view(units))};
    // The text is already translated and contains a user's rule name, so it must not be looked up
    // as a string key again.
    error.SetTranslatable(kFalse);
    return error;
}

UIDRef TBFormattingRulesMgr::P_GetNthRuleUIDRef(int32 n) const
{
    // Accepts the -1 that P_GetRuleNameIndex returns for an unknown name, so P_GetRuleUIDRef can
    // pass the index on unchecked.
    if (n < 0 || n >= List().Length()) return UIDRef::gNull;
    return List().GetRef(n);
}

// Takes the rule off the list and does nothing to the rule object itself. An invalid UID or a rule
// not in the list gives kFailure before anything is marked dirty.
ErrorCode TBFormattingRulesMgr::P_RemoveRule(const UIDRef& rule)
{
    const int32 at = rule.GetUID() == kInvalidUID ? -1 : List().Location(rule.GetUID());
    if (at < 0) return kFailure;
    PreDirty();
    List().Remove(at);
    return kSuccess;
}

void TBFormattingRulesMgr::P_AppendRule(const UID& rule)
{
    PreDirty();
    List().Append(rule);
}

// Gives the position of the rule of that name, or -1. The index from lowered name to position is
// only a hint: appending, removing, moving and sorting do not update it, so a hit counts only if
// it lies within the list and the rule there still has the name. Otherwise the list is scanned
// from the start.
int32 TBFormattingRulesMgr::P_GetRuleNameIndex(const WideString& name) const
{
    // A panel asks for every rule by name: a scan per name would make that quadratic.
    const auto hint = fNameIndex.find(UnicodeUtils::ToLower(name.Units()));
    if (hint != fNameIndex.end() && hint->second >= 0 && hint->second < List().Length()) {
        InterfacePtr<ITBRuleData> data(QueryRuleData(List().GetRef(hint->second)));
        // Most callers ask by the name as stored: that needs no lower-casing.
        if (data && (data->GetName() == name || SameRuleName(data->GetName(), name))) return hint->second;
    }
    int32 found = -1;
    for (int32 i = 0; i < List().Length() && found < 0; ++i) {
        InterfacePtr<ITBRuleData> data(QueryRuleData(List().GetRef(i)));
        if (data && SameRuleName(data->GetName(), name)) found = i;
    }
    // A name that is not there (a new rule's) leaves the index as it is; one that is there
    // but was not found by it makes it again.
    if (found < 0) return found;
    fNameIndex.clear();
    // The rebuild covers the whole list, so one scan after a reorder makes the following lookups
    // of other names direct again. For rules "Card", "Price", "card" it stores "price" at 1 and
    // "card" at -1, and "card" is then found by scanning, at 0.
    for (int32 i = 0; i < List().Length(); ++i) {
        InterfacePtr<ITBRuleData> data(QueryRuleData(List().GetRef(i)));
        if (!data) continue;
        const auto [entry, added] = fNameIndex.emplace(UnicodeUtils::ToLower(data->GetName().Units()), i);
        // The first of equal names is the one found: a name held twice is always scanned for.
        if (!added) entry->second = -1;
    }
    return found;
}

UIDRef TBFormattingRulesMgr::P_GetRuleUIDRef(const WideString& name) const
{
    return P_GetNthRuleUIDRef(P_GetRuleNameIndex(name));
}

ITBRuleData* TBFormattingRulesMgr::P_QueryNthRule(int32 n) const
{
    const UIDRef rule = P_GetNthRuleUIDRef(n);
    return rule == UIDRef::gNull ? nullptr : QueryRuleData(rule);
}

ITBRuleData* TBFormattingRulesMgr::P_QueryRuleByName(const WideString& name) const
{
    const UIDRef rule = P_GetRuleUIDRef(name);
    return rule == UIDRef::gNull ? nullptr : QueryRuleData(rule);
}

// Adds to `names` without clearing it. Entries without rule data are left out, so a position in
// `names` need not be a position in the rule list.
void TBFormattingRulesMgr::P_GetRulesList(K2Vector<WideString>& names) const
{
    for (int32 i = 0; i < List().Length(); ++i) {
        InterfacePtr<ITBRuleData> data(QueryRuleData(List().GetRef(i)));
        if (data) names.push_back(data->GetName());
    }
}

// `rule` is set to gNull before anything can fail, so after an error the caller does not hold a
// stale reference.
ErrorCode TBFormattingRulesMgr::P_ProcessNewRuleCmd(const WideString& name, UIDRef* rule) const
{
    if (rule) *rule = UIDRef::gNull;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBAddRuleCmdBoss, UIDList(DocumentRoot())));
    InterfacePtr<IWideStringData> data(command, IID_IWIDESTRINGDATA);
    if (!command || !data) return kFailure;
    data->Set(name);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) return Settle(result);
    // The command started with the document root as its item; once it has run, the first item of
    // its list is taken as the new rule. An empty list leaves `rule` at gNull although the result
    // is kSuccess.
    if (rule && !command->GetItemList()->IsEmpty()) *rule = command->GetItemList()->GetRef(0);
    return kSuccess;
}

// The new data travels on the command, so the rule itself is not touched here. A null `newName`
// leaves the command's name data unset.
ErrorCode TBFormattingRulesMgr::P_ProcessUpdateRuleDataCmd(const UIDRef& rule, ITBRuleData* newData,
                                                           const WideString* newName) const
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePropertyCmdBoss, UIDList(rule)));
    InterfacePtr<ITBRuleData> data(command, IID_ITBRULEDATA);
    InterfacePtr<IWideStringData> name(command, IID_IWIDESTRINGDATA);
    if (!command || !data || !name) return kFailure;
    if (newName) name->Set(*newName);
    CopyRuleData(newData, data);
    // Stamped after the copy, so that the copied data cannot overwrite the new time.
    data->TimeStampAsNow();
    return Settle(CmdUtils::ProcessCommand(command));
}

ErrorCode TBFormattingRulesMgr::P_ProcessDeleteRulesCmd(const K2Vector<WideString>& names) const
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBRemoveRulesCmdBoss, UIDList(DocumentRoot())));
    InterfacePtr<ITBWStringListData> data(command, IID_ITBWSTRINGLISTDATA);
    if (!command || !data) return kFailure;
    data->SetStringList(names);
    return Settle(CmdUtils::ProcessCommand(command));
}

ErrorCode TBFormattingRulesMgr::ProcessSortByNameCmd()
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRuleSortCmdBoss, UIDList(::GetUIDRef(this))));
    if (!command) return kFailure;
    return Settle(CmdUtils::ProcessCommand(command));
}

// The item order is this manager first, then the rule to move, then the rule it goes before. Only
// the UIDs of the two rules are passed on, so both must belong to the manager's database.
ErrorCode TBFormattingRulesMgr::ProcessMoveRuleBeforeCmd(const UIDRef& rule, const UIDRef& before)
{
    UIDList items(::GetUIDRef(this));
    items.Append(rule.GetUID());
    items.Append(before.GetUID());
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRuleMoveRuleCmdBoss, items));
    if (!command) return kFailure;
    return Settle(CmdUtils::ProcessCommand(command));
}

// Sorts a copy of the list and writes it back, so the list is neither dirtied nor changed when
// there is no collator.
void TBFormattingRulesMgr::SortRulesList()
{
    std::unique_ptr<icu::Collator> collator = DefaultLanguageCollator();
    if (!collator) return;
    // The comparison function takes no extra argument, so the collator reaches it through this
    // pointer. It must be cleared before the collator is destroyed at the end of the function.
    sortLanguage = collator.get();
    std::vector<UIDRef> rules;
    for (int32 i = 0; i < List().Length(); ++i) rules.push_back(List().GetRef(i));
    std::sort(rules.begin(), rules.end(), _CompareRules);
    sortLanguage = nullptr;
    PreDirty();
    List().Clear();
    for (const UIDRef& rule : rules) List().Append(rule.GetUID());
}

// Puts the rule directly before `before`, or last when `before` is invalid or not in the list. A
// rule that is not in the list itself is not added.
void TBFormattingRulesMgr::MoveRuleBefore(UID rule, UID before)
{
    const int32 from = List().Location(rule);
    if (from < 0) return;
    PreDirty();
    List().Remove(from);
    // Looked up after the removal, because that shifts the later positions. Moving A before C in A
    // B C D leaves B C D, finds C at 1 and gives B A C D.
    const int32 to = before == kInvalidUID ? -1 : List().Location(before);
    UIDList moved(List().GetDataBase());
    for (int32 i = 0; i < List().Length(); ++i) {
        if (i == to) moved.Append(rule);
        moved.Append(List()[i]);
    }
    if (to < 0) moved.Append(rule);
    List() = moved;
}

ErrorCode TBFormattingRulesMgr::RenameRuleInDocument(const WideString& oldName, const WideString& newName) const
{
    return SyncOnRuleNameChange(oldName, newName);
}

// Stories come first and frames second. The first story that fails ends the rename, and nothing
// here puts back the stories already done.
ErrorCode TBFormattingRulesMgr::SyncOnRuleNameChange(const WideString& oldName, const WideString& newName) const
{
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    if (!stories) return kFailure;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(i), IID_ITEXTMODEL);
        const ErrorCode result = RenameRuleInRecordMarkerData(story, oldName, newName);
        if (result != kSuccess) return result;
    }
    return RenameRulesAssignedToFrames(oldName, newName);
}

ErrorCode TBFormattingRulesMgr::RenameRuleInRecordMarkerData(ITextModel* story, const WideString& oldName,
                                                             const WideString& newName) const
{
    if (!story) return kSuccess;
    // The runs are read first: applying a renamed attribute changes the strand under the walk.
    std::vector<int32> starts;
    // These hold references, so the attributes stay alive after the iterator has moved on. The
    // starts stay right through the second loop too, since applying an attribute does not change
    // the text's length.
    std::vector<InterfacePtr<IPMUnknown>> attributes;
    for (TextAttributeRunIterator run(story, 0, story->TotalLength() - 1, kTBRecordMarkerAttrBoss); run.IsValid(); ++run) {
        InterfacePtr<ITBRulePersistData> data(QueryRunRuleData(run));
        if (!data || data->GetRuleName() != oldName) continue;
        starts.push_back(run.GetRunStart());
        attributes.emplace_back(data, IID_ITBRULEPERSISTDATA);
    }
    Utils<ITBRecordMarkerFacade> markers;
    for (size_t i = 0; i < starts.size(); ++i) {
        // Checked inside the loop, so a story with nothing to rename succeeds even without the
        // facade.
        if (!markers) return kFailure;
        // The attribute found in the text is left alone: a copy gets the new name and is applied
        // at the run's start.
        InterfacePtr<IPMUnknown> copy(markers->CopyAttribute(attributes[i]));
        InterfacePtr<ITBRulePersistData> renamed(copy, IID_ITBRULEPERSISTDATA);
        if (!renamed) return kFailure;
        renamed->SetRuleName(newName);
        const ErrorCode result = markers->ApplyCharAttribute(story, starts[i], copy);
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

ErrorCode TBFormattingRulesMgr::RenameRulesAssignedToFrames(const WideString& oldName,
                                                            const WideString& newName) const
{
    Utils<ITBLayoutUtils> layout;
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    // No layout utilities or no document counts as nothing to rename, unlike a missing story list,
    // which fails the rename.
    if (!layout || !document) return kSuccess;
    RenameRuleItemManipulator manipulator(oldName, newName);
    layout->ForEachItemIncGroupsAndAnchoredItems(document, manipulator, nullptr);
    return kSuccess;
}

// Collects the rule names of the markers in the range, each once and in the order first met, and
// returns how many there are. Markers for Card, Price and Card give Card, Price and 2. The list is
// cleared first, so a failed marker search leaves it empty and returns 0.
int32 TBFormattingRulesMgr::GetRulesInRange(ITextModel* story, int32 start, int32 length,
                                            K2Vector<WideString>& names) const
{
    names.clear();
    Utils<ITBRecordMarkerFacade> markers;
    K2Vector<RangeData> ranges;
    if (!markers || markers->GetRecordMarkersInRange(story, start, length, ranges, kFalse) != kSuccess) return 0;
    for (const RangeData& range : ranges) {
        InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(story, range.Start()));
        InterfacePtr<ITBRulePersistData> data(marker, IID_ITBRULEPERSISTDATA);
        if (data && !Contains(names, data->GetRuleName())) names.push_back(data->GetRuleName());
    }
    return static_cast<int32>(names.size());
}

// Stops at the first marker whose rule is among `names`, compared exactly. A null story has none.
bool16 TBFormattingRulesMgr::AnyRulesApplied(ITextModel* story, const K2Vector<WideString>& names) const
{
    if (!story) return kFalse;
    for (TextAttributeRunIterator run(story, 0, story->TotalLength() - 1, kTBRecordMarkerAttrBoss); run.IsValid(); ++run) {
        InterfacePtr<ITBRulePersistData> data(QueryRunRuleData(run));
        if (data && Contains(names, data->GetRuleName())) return kTrue;
    }
    return kFalse;
}

bool16 TBFormattingRulesMgr::AnyRulesApplied(const K2Vector<WideString>& names) const
{
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    // With no story list to search the answer is kTrue, so kFalse means that the stories were
    // searched and no marker matched. Rules assigned to frames are not looked at.
    if (!stories) return kTrue;
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(i), IID_ITEXTMODEL);
        if (AnyRulesApplied(story, names)) return kTrue;
    }
    return kFalse;
}

// Writes a "Rules" node with one "Rule" child for each rule that has data, or reads such a node by
// adding its rules to those already there. Reading does not check for names already taken; the
// import command asks about those beforehand and renames afterwards, counting on the new rules
// following the old ones.
ErrorCode TBFormattingRulesMgr::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFailure;
    if (mapper->IsWriting()) {
        TBRefCountedPtr<ITBXMLClassMapper> rules(mapper->CreateChildNodeMapper(PMString("Rules")), kFalse);
        for (int32 i = 0; rules && i < P_GetRuleCount(); ++i) {
            InterfacePtr<ITBRuleData> data(QueryRuleData(P_GetNthRuleUIDRef(i)));
            if (!data) continue;
            TBRefCountedPtr<ITBXMLClassMapper> rule(rules->CreateChildNodeMapper(PMString("Rule")), kFalse);
            const ErrorCode result = data->ReadWriteXML(rule.get());
            if (result != kSuccess) return result;
        }
        return kSuccess;
    }
    PreDirty();
    TBRefCountedPtr<ITBXMLClassMapper> rules(mapper->GetChildNodeMapper(PMString("Rules"), kTrue), kFalse);
    TBRefCountedList<ITBXMLClassMapper> elements;
    rules->ReadCollectionOf(elements, PMString("Rule"), 0, 0x7fffffff);
    for (int32 i = 0; i < elements.Length(); ++i) {
        UIDRef rule;
        // The rule is created with an empty name and then filled from its element. A failure
        // returns at once and leaves the rules added so far in place, for the caller to undo. The
        // global error code has been reset by then, so the returned code is what tells the caller
        // why.
        ErrorCode result = P_ProcessNewRuleCmd(WideString(), &rule);
        if (result != kSuccess) return result;
        InterfacePtr<ITBRuleData> data(QueryRuleData(rule));
        result = data ? data->ReadWriteXML(elements.GetAt(static_cast<uint32>(i))) : kFailure;
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

