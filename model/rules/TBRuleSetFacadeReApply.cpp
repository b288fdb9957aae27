// Bringing the record ranges of a rule-set story up to date: children that appeared are
// placed, those that left are deleted, those out of order are moved, and a record's own rule
// content is placed again when its rule or its data changed. One abortable "Update Rules"
// step: a failure anywhere gives the story back as it was.

#include "TBRuleSetFacade.h"

#include "ITBAppliedRuleSet.h"
#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBRefCountedPtr.h"
#include "TBRunMessages.h"
#include "TBSelectedRecordCount.h"
#include "TBUpdateDocumentStats.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "text/TextRange.h"
#include "user/CAlert.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void ThrowOnFailure(ErrorCode result)
{
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(result);
    }
}

// A story to park a record range in while it changes places; made on first use, deleted
// when the range's processing ends.
class TBTemporaryStoryContext {
public:
    TBTemporaryStoryContext() = default;
    TBTemporaryStoryContext(const TBTemporaryStoryContext&) = delete;
    TBTemporaryStoryContext& operator=(const TBTemporaryStoryContext&) = delete;
    ~TBTemporaryStoryContext()
    {
        if (fStory == UIDRef::gNull) return;
        Utils<ITextUtils> text;
        InterfacePtr<ICommand> remove(text ? text->QueryDeleteStoryCmd(fStory) : nullptr);
        if (!remove || CmdUtils::ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    UIDRef GetStoryUIDRef(IDataBase* database)
    {
        if (fStory == UIDRef::gNull) {
            Utils<ITextUtils> text;
            if (!text) throw TBError(__FILE__, __LINE__);
            fStory = text->CreateNewStory(database);
            if (fStory == UIDRef::gNull) throw TBError(__FILE__, __LINE__);
        }
        return fStory;
    }

private:
    UIDRef fStory = UIDRef::gNull;
};

void ProcessMove(const UIDRef& source, int32 start, int32 length, const UIDRef& destination, int32 position)
{
    Utils<ITextUtils> text;
    InterfacePtr<ICommand> move(text ? text->QueryMoveTextCmd(source, start, length, destination, position) : nullptr);
    if (!move) throw TBError(__FILE__, __LINE__);
    ThrowOnFailure(CmdUtils::ProcessCommand(move));
}

void ProcessDelete(ITextModel* text, int32 start, int32 length)
{
    if (length <= 0) return;
    // Exactly the range given: whole record ranges go with both their markers.
    TBRecordMarkerTextCommandPreProcessDisabler exact;
    ThrowOnFailure(TBRuleSetFacade::DeletePlacedText(text, start, length));
}

struct StoredMarker {
    InterfacePtr<ITBRecordMarkerAttrData> fMarker;
    InterfacePtr<ITBRecordSetsPersistData> fSets;
    InterfacePtr<ITBRulePersistData> fRule;
};

StoredMarker ReadMarker(ITextModel* text, int32 at)
{
    Utils<ITBRecordMarkerFacade> markers;
    if (!markers) throw TBError(__FILE__, __LINE__);
    StoredMarker stored;
    stored.fMarker = InterfacePtr<ITBRecordMarkerAttrData>(markers->QueryRecordMarkerDataAt(text, at));
    stored.fSets = InterfacePtr<ITBRecordSetsPersistData>(stored.fMarker, IID_ITBRECORDSETSPERSISTDATA);
    stored.fRule = InterfacePtr<ITBRulePersistData>(stored.fMarker, IID_ITBRULEPERSISTDATA);
    if (!stored.fMarker || !stored.fSets || !stored.fRule || !stored.fSets->GetRecordSetsData())
        throw TBError(__FILE__, __LINE__);
    return stored;
}

// The marker at `at` made to hold the node's current records and the rule. The marker
// service refuses to set data equal to what is there, so equal data is left as it is.
void UpdateMarker(ITextModel* text, int32 at, ITBProductGroupWrapper* node, ITBRuleData* rule)
{
    const StoredMarker stored = ReadMarker(text, at);
    const TBRecordSets* sets = stored.fSets->GetRecordSetsData();
    const WideString name = rule ? rule->GetName() : WideString();
    const uint64 revision = rule ? rule->GetTimeStamp() : 0;
    if (sets->GetNumberOfRecords() == TBSelectedRecordCount(node) &&
        sets->GetLatestModificationTime() == node->GetLatestModificationTime() && stored.fRule->GetRuleName() == name &&
        stored.fRule->GetRevisionNo() == revision)
        return;
    Utils<ITBRecordMarkerFacade> markers;
    ThrowOnFailure(markers->UpdateMarkerData(text, at, node, rule));
}

// The records a range's level names by key: the products whose card it is.
void AppendKeys(const TBRecordSet& level, std::vector<PMString>& keys)
{
    for (const TBRecordTrait& trait : level)
        if (trait.GetMatchType() == TBRecordTrait::eKeyMatch) keys.push_back(PMString(trait.GetMatchValue()));
}

}  // namespace

ErrorCode TBRuleSetFacade::ReApplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats)
{
    return _ReApplyRuleSet(kFalse, changed, range, stats);
}

ErrorCode TBRuleSetFacade::ForceReapplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats)
{
    return _ReApplyRuleSet(kTrue, changed, range, stats);
}

ErrorCode TBRuleSetFacade::_ReApplyRuleSet(bool16 force, bool16* changed, RangeData* range,
                                           TBUpdateDocumentStats* stats)
{
    // A story without a rule set has nothing placed through one.
    if (GetAppliedRuleSet().empty()) return kTBNoRuleSetErr;
    // Template fields the data lacks, left empty by the rules placed again: told in the
    // run's summary, or to a caller further out that collects them, or else here.
    const bool collectedOutside = TBRunMessages::IsCollecting();
    TBRunMessages notes;
    try {
        bool16 textChanged = kFalse;
        Unplaced unplaced;
        PMString dataSource;
        {
            InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
            InterfacePtr<ITextModelCmds> edits(this, IID_ITEXTMODELCMDS);
            Utils<ITBRecordMarkerFacade> markers;
            Utils<ITBUtils> utils;
            if (!text || !edits || !markers || !utils) throw TBError(__FILE__, __LINE__);
            const int32 start = range ? range->Start() : 0;
            const int32 length = range ? range->Length() : text->TotalLength();
            K2Vector<RangeData> ranges;
            markers->GetRecordMarkersInRange(text, start, length, ranges, kTrue);
            if (ranges.empty()) return kSuccess;

            TBError failure(0);
            InterfacePtr<ITBDSV> view(utils->QueryNonPersistentDSV(::GetUIDRef(this), failure, nullptr));
            if (!view) throw failure.GetErrorCode() != kSuccess ? failure : TBError(__FILE__, __LINE__);
            if (InterfacePtr<ITBDSVData> shown(view, IID_ITBDSVDATA); shown) dataSource = shown->GetProjectName();

            // Ending the step after an error would keep half an update, and a range parked in
            // the scratch story would die with it: the whole step goes back instead.
            TBAbortableCmdSequenceContext sequence(1);
            sequence.SetName(PMString("Update Rules", PMString::kDontTranslateDuringCall));
            for (int32 i = ranges.Length() - 1; i >= 0; --i) {
                const StoredMarker stored = ReadMarker(text, ranges[i].Start());
                TBRefCountedPtr<ITBProductGroupWrapper> root(PopulateDSV(view, stored.fSets->GetRecordSetsData()),
                                                             kFalse);
                UpdateForMarker_ProcessRange(force, ranges[i], root.get(), nullptr, &textChanged, stats, unplaced);
            }
            sequence.SetState(0);
        }
        // The step stands: the cards it took out are gone for good, and those it placed again
        // lost what the user changed in them.
        if (stats) {
            for (const PMString& key : unplaced.fCardsTakenOut) stats->CardTakenOut(key);
            for (const PMString& key : unplaced.fCardsPlacedAgain) stats->CardPlacedAgain(dataSource, key);
        }
        if (changed && textChanged) *changed = kTrue;
        // What could be brought up to date stays so; the rules that could not are named.
        if (!unplaced.fRules.empty()) throw TBError(kFailure, UnplacedRulesText(unplaced.fRules), kTrue);
        if (!unplaced.fProducts.empty()) TBRunMessages::Note(UnplacedText(unplaced));
        if (stats && !notes.IsEmpty())
            stats->AddNotes(notes.TakeEntries());
        else if (!collectedOutside && !notes.IsEmpty())
            CAlert::WarningAlert(notes.Take());
        return kSuccess;
    } catch (const TBError& failure) {
        // The update went back: what it filled is gone, and so are its notes.
        notes.Take();
        ShowFailure("ReApplyRuleSet", failure);
        return failure.GetErrorCode() ? failure.GetErrorCode() : kFailure;
    }
}

int32 TBRuleSetFacade::UpdateForMarker_ProcessRange(bool16 force, const RangeData& range, ITBProductGroupWrapper* root,
                                                    ITBProductGroupWrapper* knownNode, bool16* changed,
                                                    TBUpdateDocumentStats* stats, Unplaced& unplaced)
{
    InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
    Utils<ITBRecordMarkerFacade> markers;
    if (!text || !markers) throw TBError(__FILE__, __LINE__);
    const int32 lengthBefore = text->TotalLength();
    const int32 S = range.Start();
    const int32 E = range.End();
    // Where the end marker is now: every change of this call lies inside the range.
    auto endMarker = [&]() { return E - 1 + text->TotalLength() - lengthBefore; };

    K2Vector<RangeData> pending;
    if (range.Length() > 2) markers->GetRecordMarkersInRange(text, S + 1, range.Length() - 2, pending, kTrue);
    const bool16 hadChildRanges = !pending.empty();
    const int32 contentEnd = hadChildRanges ? pending[0].Start() : E - 1;

    InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
    IDataBase* db = ::GetDataBase(this);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db ? db->GetRootUID() : kInvalidUID, IID_ITBFORMATTINGRULESMGR);
    if (!applied || !sets || !rules) throw TBError(__FILE__, __LINE__);
    const StoredMarker stored = ReadMarker(text, S);
    const TBRecordSet* level = stored.fSets->GetPaginationLevel();
    if (!level) throw TBError(__FILE__, __LINE__);
    const WideString ruleSetName = applied->GetRuleSetName();
    const TBRecordSets storedSets = *stored.fSets->GetRecordSetsData();
    const WideString storedRule = stored.fRule->GetRuleName();
    const uint64 storedRevision = stored.fRule->GetRevisionNo();

    TBTemporaryStoryContext scratchStory;
    // A child range's node is the child its parent found it for; only a top-level range
    // looks its node up in the tree.
    TBRefCountedPtr<ITBProductGroupWrapper> node(knownNode ? knownNode
                                                 : root ? TBFormattingRulesMgr::QueryWrapperForRecordSet(root, *level)
                                                        : nullptr,
                                                 knownNode ? kTrue : kFalse);
    InterfacePtr<ITBRuleData> rule(node ? sets->QueryBestRule(ruleSetName, node.get()) : nullptr);
    bool16 textChanged = kFalse;

    if (node && node->Length() > 0) {
        // The pending ranges' levels, read once: each child is looked for among them, last
        // first, where it usually is.
        std::vector<std::unique_ptr<TBRecordSet>> levels;
        levels.reserve(pending.size());
        for (const RangeData& child : pending) {
            InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(text, child.Start()));
            InterfacePtr<ITBRecordSetsPersistData> childSets(marker, IID_ITBRECORDSETSPERSISTDATA);
            if (!marker || !childSets) throw TBError(__FILE__, __LINE__);
            levels.push_back(childSets->GetPaginationLevel()
                                 ? std::make_unique<TBRecordSet>(*childSets->GetPaginationLevel())
                                 : nullptr);
        }
        auto findLevel = [&](const TBRecordSet& wanted) -> int32 {
            for (int32 i = static_cast<int32>(levels.size()) - 1; i >= 0; --i)
                if (levels[i] && *levels[i] == wanted) return i;
            return -1;
        };
        std::vector<std::unique_ptr<TBRecordSet>> childSets;
        childSets.reserve(static_cast<size_t>(node->Length()));
        for (int32 c = 0; c < node->Length(); ++c) {
            ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(c));
            childSets.emplace_back(child ? child->GetRecordSet() : nullptr);
            if (!childSets.back()) throw TBError(__FILE__, __LINE__);
        }
        // Which range each child takes depends on the levels alone, so the ranges no child
        // takes are known before anything moves. Taken out first, they leave the cards around
        // them adjacent and in place; left standing, every card before one would go out and
        // back in behind it, to the same text.
        {
            std::vector<int32> untaken(pending.size());
            for (size_t i = 0; i < untaken.size(); ++i) untaken[i] = static_cast<int32>(i);
            for (int32 c = node->Length() - 1; c >= 0 && !untaken.empty(); --c) {
                for (int32 u = static_cast<int32>(untaken.size()) - 1; u >= 0; --u) {
                    const std::unique_ptr<TBRecordSet>& candidate = levels[static_cast<size_t>(untaken[u])];
                    if (candidate && *candidate == *childSets[static_cast<size_t>(c)]) {
                        untaken.erase(untaken.begin() + u);
                        break;
                    }
                }
            }
            for (auto gone = untaken.rbegin(); gone != untaken.rend(); ++gone) {
                const RangeData range = pending[*gone];
                const StoredMarker marker = ReadMarker(text, range.Start());
                if (const TBRecordSet* goneLevel = marker.fSets->GetPaginationLevel())
                    AppendKeys(*goneLevel, unplaced.fCardsTakenOut);
                ProcessDelete(text, range.Start(), range.Length());
                RemoveRange(pending, range);
                levels.erase(levels.begin() + *gone);
                textChanged = kTrue;
            }
        }
        int32 insertAt = endMarker();
        for (int32 c = node->Length() - 1; c >= 0; --c) {
            ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(c));
            const std::unique_ptr<TBRecordSet>& childSet = childSets[static_cast<size_t>(c)];
            const int32 index = findLevel(*childSet);
            RangeData* found = index >= 0 ? &pending[index] : nullptr;
            if (found && found->End() == insertAt) {
                const RangeData inPlace = *found;
                const int32 delta =
                    UpdateForMarker_ProcessRange(force, inPlace, root, child, &textChanged, stats, unplaced);
                // Done with before the others shift: the entry would move with them.
                RangeProcessed(pending, inPlace);
                levels.erase(levels.begin() + index);
                CharsInsertedOrDeleted(pending, inPlace.Start(), delta);
                insertAt = inPlace.Start();
            } else if (found) {
                const RangeData moving = *found;
                const UIDRef story = ::GetUIDRef(this);
                const UIDRef scratch = scratchStory.GetStoryUIDRef(db);
                ProcessMove(story, moving.Start(), moving.Length(), scratch, 0);
                if (moving.Contains(insertAt))
                    insertAt = moving.Start();
                else if (insertAt >= moving.End())
                    insertAt -= moving.Length();
                RemoveRange(pending, moving);
                levels.erase(levels.begin() + index);
                ProcessMove(scratch, 0, moving.Length(), story, insertAt);
                const RangeData moved(insertAt, insertAt + moving.Length());
                const int32 delta = UpdateForMarker_ProcessRange(force, moved, root, child, nullptr, nullptr, unplaced);
                CharsInsertedOrDeleted(pending, moved.Start(), moved.Length() + delta);
                textChanged = kTrue;
            } else {
                const int32 end = Populate_WalkWrapper_Insert(ruleSetName, child, insertAt, &unplaced);
                const int32 inserted = end - insertAt;
                CharsInsertedOrDeleted(pending, insertAt, inserted);
                if (inserted != 0) textChanged = kTrue;
            }
        }
    }

    if (!pending.empty()) {
        textChanged = kTrue;
        for (int32 p = pending.Length() - 1; p >= 0; --p) {
            const StoredMarker gone = ReadMarker(text, pending[p].Start());
            if (const TBRecordSet* goneLevel = gone.fSets->GetPaginationLevel())
                AppendKeys(*goneLevel, unplaced.fCardsTakenOut);
            ProcessDelete(text, pending[p].Start(), pending[p].Length());
        }
    }

    bool16 outOfDate = kTrue;
    if (rule) {
        if (rule->GetType() == ITBRuleData::eFunction) {
            InDesign::TextRange content(text, S + 1, contentEnd - (S + 1));
            PMString snippetName, scratch;
            InterfacePtr<ITBRuleData> snippet(
                rules->QueryFunctionRuleToSnippetRule(rule, node.get(), content, snippetName, scratch));
            if (!snippet) throw TBError(__FILE__, __LINE__);
            rule = snippet;
        }
        outOfDate = !(storedRule == rule->GetName() && !force && rule->GetTimeStamp() <= storedRevision &&
                      TBSelectedRecordCount(node.get()) == storedSets.GetNumberOfRecords() &&
                      node->GetLatestModificationTime() <= storedSets.GetLatestModificationTime());
    }

    if (outOfDate) {
        if (rule) {
            int32 position = S + 1;
            int32 length = contentEnd - (S + 1);
            const bool hadContent = length > 0;
            PMString scratch;
            // A rule that cannot be placed leaves the old content.
            // The old content is exactly what goes: the record around it stays whole.
            bool16 placed = kFalse;
            {
                TBRecordMarkerTextCommandPreProcessDisabler exact;
                placed = InsertRuleIntoText(rule, node.get(), position, length, scratch);
            }
            if (placed) {
                // A card that had content lost it to the rule's: a product's card is named.
                if (hadContent) AppendKeys(*level, unplaced.fCardsPlacedAgain);
                UpdateMarker(text, S, node.get(), rule);
                if (stats) stats->RuleUpdated();
                textChanged = kTrue;
            } else {
                // The marker keeps saying out of date, so that the next update tries again.
                if (stats) stats->AddRuleNotUpdated(rule->GetName());
                unplaced.AddRule(rule->GetName());
            }
        } else {
            // A product no rule of the set takes any more loses its card: it is named, as a
            // populate names it.
            if (node && node->GetType() == 0) unplaced.AddProduct(node->GetName());
            if (node) UpdateMarker(text, S, node.get(), nullptr);
            // A range that had no record inside and got none placed now goes whole; one whose
            // children were placed in this pass keeps them and loses only its old content.
            if (!hadChildRanges && endMarker() == contentEnd) {
                ProcessDelete(text, S, endMarker() + 1 - S);
                textChanged = kTrue;
            } else if (contentEnd > S + 1) {
                ProcessDelete(text, S + 1, contentEnd - (S + 1));
                textChanged = kTrue;
            }
        }
    }
    if (changed && textChanged) *changed = kTrue;
    return text->TotalLength() - lengthBefore;
}

void TBRuleSetFacade::CharsInsertedOrDeleted(K2Vector<RangeData>& pending, int32 position, int32 delta) const
{
    for (RangeData& range : pending) {
        if (range.Start() < position) continue;
        if (range.Start() > position || range.IsEmpty())
            range = RangeData(range.Start() + delta, range.End() + delta);
        else
            range = RangeData(range.Start(), range.End() + delta);
    }
}

void TBRuleSetFacade::RemoveRange(K2Vector<RangeData>& pending, const RangeData& range) const
{
    auto found = std::find(pending.begin(), pending.end(), range);
    if (found == pending.end()) return;
    for (RangeData& other : pending)
        if (other.Start() > range.Start())
            other = RangeData(other.Start() - range.Length(), other.End() - range.Length());
    pending.erase(found);
}

void TBRuleSetFacade::RangeProcessed(K2Vector<RangeData>& pending, const RangeData& range) const
{
    auto found = std::find(pending.begin(), pending.end(), range);
    if (found != pending.end()) pending.erase(found);
}
