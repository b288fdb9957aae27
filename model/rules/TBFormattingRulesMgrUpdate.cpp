// Placed rules brought up to date: the item's status decides whether it is placed again,
// refilled, deleted or left; whole documents and the rules of given names are walked.

#include "TBFormattingRulesMgr.h"

#include "ITBCommands.h"
#include "ITBErrorUtils.h"
#include "ITBLayoutUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBRulePaginationData.h"
#include "TBRuleSetFacade.h"
#include "TBScratchSpreadProvider.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateRuleSets.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Every placed rule asks whether its name is among thousands of names selected.
bool NamedIn(const TBFormattingRulesMgr::RuleNameSet& names, const WideString& name)
{
    // The key is name.Units(), the same form UpdateNamedRules uses when it fills the set. Both
    // sides must keep to one form, or no rule would be found as named.
    return names.count(name.Units()) != 0;
}

// For English text that is already final: both the constructor flag and SetTranslatable(kFalse)
// keep the string from being treated as a key to translate.
PMString FixedText(const char* text)
{
    PMString message(text, PMString::kDontTranslateDuringCall);
    message.SetTranslatable(kFalse);
    return message;
}

// Host command failures leave the global error code set; the update reports in its own words.
ErrorCode UpdateCleared(ErrorCode result)
{
    // The code is handed back unchanged, so a caller can clear the global state and still test or
    // throw the result in one expression.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Visits page items for UpdateNamedRulesAssignedToFrames in one of two modes. Without a progress
// bar it only counts the matching items; with one it counts them again and places each anew. One
// filter serves both modes, so the first count can be the length of the bar.
class UpdateRulesItemManipulator : public ITBLayoutUtils::ITBLayoutManipulator {
public:
    // The name set is kept by reference and the other three by plain pointer, so all must outlive
    // the walk. Null is accepted for the counter, the bar and the untold failures.
    UpdateRulesItemManipulator(const TBFormattingRulesMgr::RuleNameSet& names, int32* counter, RangeProgressBar* bar,
                               TBFormattingRulesMgr::UntoldFailures* untold)
        : fNames(names), fCounter(counter), fBar(bar), fUntold(untold)
    {
    }
    // The first placed rule's code that could not be placed again; 0 while every one was.
    ErrorCode GetFailure() const { return fFailure; }
    // Each path returns kTrue, a failed update included. Failure travels through GetFailure() and
    // the untold list instead, so one bad item does not hide the others.
    int32 ManipulateItem(IHierarchy* item) override
    {
        InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
        // Items without rule data, with an empty rule name, with a name not asked for, or locked
        // are passed over before the counter moves, so they take no share of the progress.
        if (!data || data->GetRuleName().empty() || !NamedIn(fNames, data->GetRuleName()) || data->IsLocked())
            return kTrue;
        if (fCounter) ++*fCounter;
        if (!fBar) return kTrue;
        if (fCounter) fBar->SetPosition(*fCounter);
        const UIDRef ref = ::GetUIDRef(item);
        InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
        IDataBase* db = ref.GetDataBase();
        // The rules manager is looked up on the root object of the item's own database, that is,
        // on the document the item lives in.
        InterfacePtr<ITBFormattingRulesMgr> rules(db, db ? db->GetRootUID() : kInvalidUID,
                                                  IID_ITBFORMATTINGRULESMGR);
        if (!facade || !rules) return kTrue;
        UIDList list(ref);
        PMString message;
        // No statistics are passed here. The reason for a failure comes back in message and goes
        // on to the untold list.
        const ErrorCode result = rules->UpdatePlacedRule(ref, list, message, nullptr, kTrue, kTrue);
        if (result != kSuccess && fFailure == kSuccess) fFailure = result;
        // Nothing has told of a placed rule's failure yet.
        if (result != kSuccess && fUntold) fUntold->Add(data->GetRuleName(), message);
        return kTrue;
    }

private:
    const TBFormattingRulesMgr::RuleNameSet& fNames;
    int32* fCounter;
    RangeProgressBar* fBar;
    TBFormattingRulesMgr::UntoldFailures* fUntold;
    ErrorCode fFailure = kSuccess;
};

}  // namespace

// Acts on the first item of the list only. On a replacement the list is rewritten to name what now
// stands in the item's place, so callers must read it again afterwards. A return of 1 means
// nothing could be decided or done, and UpdateAllRules_WalkHierarchy does not count it as a failed
// run.
ErrorCode TBFormattingRulesMgr::UpdatePageItemIfNecesary(UIDList& items, bool16& replaced, PMString& error,
                                                         TBUpdateDocumentStats* stats)
{
    replaced = kFalse;
    if (items.IsEmpty()) return 1;
    const UIDRef item = items.GetRef(0);
    try {
        InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
        if (!facade) return 1;
        // The status is a set of bits, and the order of the tests below settles which one wins. An
        // item both locked and missing its rule, for example, meets the locked test first: it is
        // counted as locked and stays, rather than being deleted.
        const int32 status = facade->ComputeStatus(nullptr);
        if (status == 0 || (status & ITBRuleFacade::kRuleStatusNotARule)) return kSuccess;
        // Tested before the lock, so an item whose field now names another rule is repointed even
        // when the locked bit is set too. RepointPlacedRule enters its own failures in the
        // statistics, hence none are added here.
        if (status & ITBRuleFacade::kRuleStatusFieldRuleChanged) {
            const ErrorCode result = RepointPlacedRule(facade, items, error, stats);
            if (result == kSuccess) replaced = kTrue;
            return result;
        }
        if (status & ITBRuleFacade::kRuleStatusLocked) {
            if (stats) stats->RuleNotUpdatedAsLocked();
            return kSuccess;
        }
        // The rule is gone, so the item goes too. replaced stays kFalse and the list still names
        // the deleted item, which is why the walk checks that the item still exists before it
        // looks for children.
        if (status & ITBRuleFacade::kRuleStatusRuleMissing) {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
            if (!remove) return 1;
            return UpdateCleared(commands->ProcessCommand(remove));
        }
        // One path serves a changed rule, changed data and a changed key: the rule is placed anew
        // and filled again from the record data carried over from the old item.
        if (status & (ITBRuleFacade::kRuleStatusRuleChanged | ITBRuleFacade::kRuleStatusDataChanged | ITBRuleFacade::kRuleStatusKeyChanged)) {
            PMString message;
            const ErrorCode result = UpdatePlacedRule(item, items, message, stats, kTrue, kTrue);
            if (result != kSuccess) {
                // The item keeps what it showed; the run's message names the rule.
                if (stats)
                    if (InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA); data)
                        stats->AddRuleNotUpdated(data->GetRuleName());
                error = message;
                return result;
            }
            replaced = kTrue;
            return kSuccess;
        }
        return 1;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (int32 code) {
        return code;
    } catch (...) {
        return 1;
    }
}

// Gives the item the rule name its field now yields, then has UpdatePlacedRule place that rule.
// The order matters, since UpdatePlacedRule reads the name from the item itself and would
// otherwise place the old rule again.
ErrorCode TBFormattingRulesMgr::RepointPlacedRule(ITBRuleFacade* facade, UIDList& items, PMString& error,
                                                  TBUpdateDocumentStats* stats)
{
    const UIDRef item = items.GetRef(0);
    TBRulePaginationData pagination;
    // The call also fills pagination, whose packed text and size are applied to the new item
    // further down.
    const PMString name = facade->GetRuleNameFromField(pagination);
    // One step: when the named rule cannot be placed, the item keeps naming the rule it
    // shows rather than one the next update would find missing and delete.
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(PMString("0x53500kTBUpatingFormattingRules"));
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(item)));
    InterfacePtr<ITBRulePersistData> named(command, IID_ITBRULEPERSISTDATA);
    if (!command || !named) return kFailure;
    // Read before the command runs, because afterwards the item carries the new name. On failure
    // the item goes back to the old rule, so that is the name the statistics report.
    const WideString oldName = [&] {
        InterfacePtr<ITBRulePersistData> data(item, IID_ITBRULEPERSISTDATA);
        return data ? data->GetRuleName() : WideString();
    }();
    named->SetRuleName(WideString(name));
    named->SetRevisionNo(0);
    // Leaving here, or at any later return before SetState(0), leaves the sequence in its abort
    // state, which undoes the renaming.
    if (const ErrorCode result = UpdateCleared(CmdUtils::ProcessCommand(command)); result != kSuccess) return result;
    PMString message;
    if (const ErrorCode result = UpdatePlacedRule(item, items, message, stats, kTrue, kTrue); result != kSuccess) {
        if (stats) stats->AddRuleNotUpdated(oldName);
        error = message;
        return result;
    }
    ErrorCode result = kSuccess;
    // The label and the size describe a single item, so they are applied only when the placing
    // left exactly one in the list.
    if (items.Length() == 1) {
        const UIDRef placed = items.GetRef(0);
        InterfacePtr<IScript> script(placed, IID_ISCRIPT);
        Utils<ITBUtils> utils;
        if (script && utils) {
            PMString packed;
            // A label that cannot be set does not fail the update: its code is dropped and only
            // the global error is cleared. A failed resize, by contrast, is kept in result and
            // undoes the whole step.
            if (pagination.GetAsString(packed))
                UpdateCleared(
                    utils->SetScriptLabel(script, PMString(TBRulePaginationData::kScriptLabelKey), packed));
            if (pagination.HasSize())
                result = UpdateCleared(
                    utils->ResizeToPageitems(placed, pagination.GetWidth(), pagination.GetHeight(), kTrue));
        }
    }
    if (result != kSuccess) {
        // The sequence takes the new item away again: the old one stands in its place.
        items = UIDList(item);
        return result;
    }
    sequence.SetState(0);
    return kSuccess;
}

// With replace, a new item is built from the rule, takes over the old one's data and then its
// place; without it, the existing item is the target. populate refills the target from its record
// sets. Errors inside are thrown, and the catch blocks turn them into a code and a text while the
// unfinished sequence rolls the work back.
ErrorCode TBFormattingRulesMgr::UpdatePlacedRule(const UIDRef& item, UIDList& items, PMString& error,
                                                 TBUpdateDocumentStats* stats, bool16 populate, bool16 replace)
{
    Utils<ITBLayoutUtils> layout;
    // An item on a locked layer is left untouched and reported as success. The list still names
    // the old item, and the statistics count it apart from the updated ones.
    if (layout && layout->IsOnLockedLayer(item)) {
        if (stats) stats->RuleNotUpdatedLockedLayer();
        return kSuccess;
    }
    // The sequence starts in its abort state, so each throw below undoes what was done so far.
    // Only SetState(0) at the end keeps the changes.
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(PMString("0x53500kTBUpatingFormattingRules"));
    try {
        InterfacePtr<ITBRulePersistData> placed(item, IID_ITBRULEPERSISTDATA);
        if (!placed) throw TBError(__FILE__, __LINE__);
        const WideString name = placed->GetRuleName();
        InterfacePtr<ITBRuleData> rule(QueryRuleByName(PMString(name), &error, nullptr));
        if (!rule) throw TBError(kTBRuleNotFoundErr, PMString(name));
        UIDRef target = item;
        if (replace) {
            // Null when the item is not anchored in text. That chooses between the two ways of
            // taking its place below: anchoring in the story or ReplaceObject.
            InterfacePtr<IOwnedItem> owned(static_cast<IOwnedItem*>(QueryOwnedItem(item)));
            // The provider outlives the new item's move into place and then deletes the spread.
            TBScratchSpreadProvider scratch(item.GetDataBase(), kTrue);
            UIDRef fresh;
            PMString message;
            // The new item is first built on the scratch spread, so the old one remains available
            // as the source of the rule data and pagination attributes copied next.
            const ErrorCode placedAgain = ProcessPlaceRuleInDocumentCmd(
                PMString(name), scratch.GetScratchSpreadUIDRef(), nullptr, PMRect::kCenter, &fresh, &message, kTrue, kFalse);
            if (placedAgain != kSuccess) throw TBError(placedAgain, message, kTrue);
            if (fresh == UIDRef::gNull) throw TBError(__FILE__, __LINE__);
            InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
            if (!facade) throw TBError(__FILE__, __LINE__);
            // Must come before the old item is removed, as that item is the source. The record
            // sets tested near the end are read from the new item, which depends on this copy.
            if (const ErrorCode copied = facade->_ProcessOrScheduleCopyRulePIData(fresh, kTrue); copied != kSuccess)
                throw TBError(UpdateCleared(copied), FixedText("Failed to copy existing rule data to new rule"), kTrue);
            _CopyPlacedRulePaginationAttributesToNewRule(item, fresh);
            // These references to the old item are let go before it is deleted or replaced. The
            // rule name was copied out earlier and is still usable.
            placed.reset();
            facade.reset();
            if (owned) {
                InterfacePtr<ITextModel> story(owned->QueryTextModel());
                // Story, index and span are taken while the owned item still exists; after the
                // deletion it could no longer tell where it stood.
                int32 at = owned->GetTextIndex();
                // A span of 0 is raised to 1 so that the anchor's own character is removed; a span
                // of 3 stays 3.
                const int32 span = std::max(owned->GetSpan(), 1);
                owned.reset();
                Utils<ITBTextUtils> text;
                PMString message2;
                if (!text || text->DeleteText(story, at, span, &message2) != kTrue) {
                    PMString index, length;
                    index.AppendNumber(at);
                    length.AppendNumber(span);
                    throw TBError(0x535f6, index, length, message2);
                }
                // Anchored at the index the old item held: with at 12 and span 1, character 12 is
                // deleted and the new item goes in at 12, so the text after it keeps its
                // positions.
                if (const ErrorCode anchored = AnchorFormattingRule(fresh, story, at, kFalse); anchored != kSuccess)
                    throw TBError(UpdateCleared(anchored), FixedText("Failed to anchor object"), kTrue);
            } else if (const ErrorCode put = ReplaceObject(item, fresh); put != kSuccess) {
                throw TBError(UpdateCleared(put), FixedText("Failed to replace object"), kTrue);
            }
            target = fresh;
            items = UIDList(fresh);
        }
        InterfacePtr<ITBRecordSetsPersistData> sets(target, IID_ITBRECORDSETSPERSISTDATA);
        if (!sets) throw TBError(__FILE__, __LINE__);
        // An item without record data is left as placed. Otherwise the target is filled now, after
        // the move, and items is passed along to the filling call.
        if (populate && sets->HasRecordSetsData()) {
            sets.reset();
            PMString message;
            const ErrorCode filled = PopulateVirginFormattingRuleWithData(target, items, rule, message, nullptr);
            if (filled != kSuccess) throw TBError(filled, message, kTrue);
        }
        if (stats) stats->RuleUpdated();
        sequence.SetState(0);
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        // A thrown error whose code happens to be kSuccess becomes kFailure, so a rolled-back
        // update is not taken for a finished one.
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    } catch (...) {
        return 1;
    }
}

// Carries the pagination attributes over through a command, inside the caller's sequence, so they
// are undone with the rest. A source without attributes is simply skipped. Failure is thrown, not
// returned, so it may only be called where TBError is caught.
void TBFormattingRulesMgr::_CopyPlacedRulePaginationAttributesToNewRule(const UIDRef& from, const UIDRef& to) const
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(from, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss, UIDList(to)));
    InterfacePtr<ITBPaginationPageItemAttributes> carried(command, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!command || !carried) throw TBError(__FILE__, __LINE__);
    carried->CopyAttributes(attributes, kTrue);
    if (const ErrorCode result = CmdUtils::ProcessCommand(command); result != kSuccess)
        throw TBError(UpdateCleared(result), FixedText("Failed to copy existing rule data to new rule using command"),
                      kTrue);
}

ErrorCode TBFormattingRulesMgr::UpdateAllRules(UIDList& updated, TBUpdateDocumentStats* stats)
{
    IDataBase* db = ::GetDataBase(this);
    updated = UIDList(db);
    InterfacePtr<ISpreadList> spreads(this, IID_ISPREADLIST);
    if (!db || !spreads) return kSuccess;
    ErrorCode failure = kSuccess;
    // One set for every spread: an item met twice is damage as much as a loop.
    std::unordered_set<uint32> walked;
    bool damaged = false;
    // The |= always evaluates its right side, so the remaining spreads are still walked after
    // damage is found, and the user gets one alert at the end instead of one per spread.
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i)
        damaged |= UpdateAllRules_WalkHierarchy(UIDRef(db, spreads->GetNthSpreadUID(i)), updated, stats, failure, walked);
    if (damaged) {
        InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
        const PMString name = document ? document->GetName() : PMString();
        PMString message;
        if (Utils<ITBErrorUtils> errors; errors) errors->GetErrorString(kTBDocumentItemLoopErr, message, &name);
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
    return failure;
}

ErrorCode TBFormattingRulesMgr::UpdateAllRuleSets(TBUpdateDocumentStats* stats)
{
    return TBUpdateRuleSets::UpdateAllRuleSets(::GetUIDRef(this), stats);
}

// A stored document's tree is whatever its file says: it may go round in a loop or be deeper
// than any stack, so the walk keeps its own stack and passes no item twice.
bool TBFormattingRulesMgr::UpdateAllRules_WalkHierarchy(const UIDRef& top, UIDList& updated,
                                                        TBUpdateDocumentStats* stats, ErrorCode& failure,
                                                        std::unordered_set<uint32>& walked)
{
    IDataBase* db = top.GetDataBase();
    bool damaged = false;
    std::vector<UID> pending{top.GetUID()};
    while (!pending.empty()) {
        const UIDRef item(db, pending.back());
        pending.pop_back();
        // A second insert of the same UID reports false, which ends that path. With A holding B
        // and B holding A again, the walk visits A and B, meets A once more, notes the damage and
        // stops.
        if (!walked.insert(item.GetUID().Get()).second) {
            damaged = true;
            continue;
        }
        UIDList list(item);
        if (InterfacePtr<ITBRuleFacade>(item, IID_ITBRULEFACADE)) {
            bool16 replaced = kFalse;
            PMString message;
            const ErrorCode result = UpdatePageItemIfNecesary(list, replaced, message, stats);
            if (result == kSuccess && replaced) {
                for (int32 i = 0; i < list.Length(); ++i) updated.Append(list[i]);
            } else if (result != kSuccess && result != 1 && failure == kSuccess) {
                // A rule that could not be placed again keeps its item and fails the run.
                failure = result;
            }
            // A deleted item has no children left to walk.
            if (!InterfacePtr<IHierarchy>(list.GetRef(0), IID_IHIERARCHY)) continue;
        }
        // After a replacement the children walked are the new items'; taken from the back,
        // the first child is walked next.
        std::vector<UID> children;
        // The parent's children were collected before this item was replaced, so the new item is
        // not itself pending and is not updated a second time. What lies inside it is reached only
        // through this loop.
        for (int32 i = 0; i < list.Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(list.GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) continue;
            for (int32 c = 0; c < hierarchy->GetChildCount(); ++c) children.push_back(hierarchy->GetChildUID(c));
        }
        // Children A, B, C are appended as C, B, A; A is popped first, and everything below it is
        // walked before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return damaged;
}

ErrorCode TBFormattingRulesMgr::ProcessMarkForUpdateCmd(const UIDList& items)
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBRulePersistData> data(items.GetRef(i), IID_ITBRULEPERSISTDATA);
        if (!data) break;
        if (data->GetRuleName().empty()) continue;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(items.GetRef(i))));
        InterfacePtr<ITBRulePersistData> marked(command, IID_ITBRULEPERSISTDATA);
        if (!command || !marked) continue;
        marked->Copy(data);
        // The stored revision is set one below the current one, 7 becoming 6 for instance, so it
        // no longer matches. Copy must come first, or it would overwrite the lowered number.
        marked->SetRevisionNo(data->GetRevisionNo() - 1);
        UpdateCleared(CmdUtils::ProcessCommand(command));
    }
    return kSuccess;
}

void TBFormattingRulesMgr::UntoldFailures::Add(const WideString& rule, const PMString& reason)
{
    // Rules and reasons are kept apart, each without duplicates and in order of first appearance.
    // Rule A failing twice and B once, all for one reason, gives two rules and a single reason
    // line.
    if (std::find(fRules.begin(), fRules.end(), rule) == fRules.end()) fRules.push_back(rule);
    if (!reason.IsEmpty() && std::find(fReasons.begin(), fReasons.end(), reason) == fReasons.end())
        fReasons.push_back(reason);
}

PMString TBFormattingRulesMgr::UntoldFailures::Text() const
{
    if (fRules.empty()) return PMString();
    PMString text = TBRuleSetFacade::UnplacedRulesText(fRules);
    for (const PMString& reason : fReasons) {
        text.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        text.Append(reason);
    }
    text.SetTranslatable(kFalse);
    return text;
}

ErrorCode TBFormattingRulesMgr::UpdateNamedRules(const K2Vector<WideString>& names, PMString& untold)
{
    untold.clear();
    // Unlike the single-rule sequences, this one starts in the state that keeps its changes, so
    // rules already placed stay when another fails.
    TBAbortableCmdSequenceContext sequence(0);
    sequence.SetName(PMString("0x53500kTBUpatingFormattingRules"));
    InterfacePtr<IStoryList> stories(this, IID_ISTORYLIST);
    if (!stories) return 1;
    RuleNameSet named;
    for (const WideString& name : names) named.insert(name.Units());
    UntoldFailures failures;
    // Run twice over the same stories and frames: first without a bar to count, then with one to
    // update. Nothing is added to failures in the first run, as counting stops short of any
    // update.
    auto pass = [&](int32& count, RangeProgressBar* bar) -> ErrorCode {
        ErrorCode failure = kSuccess;
        for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
            InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(i), IID_ITEXTMODEL);
            if (!story) continue;
            const ErrorCode result =
                UpdateNamedRulesInRange(named, story, 0, story->TotalLength() - 1, count, bar, &failures);
            if (failure == kSuccess) failure = result;
        }
        const ErrorCode framed = UpdateNamedRulesAssignedToFrames(named, count, bar, &failures);
        return failure != kSuccess ? failure : framed;
    };
    int32 count = 0;
    if (const ErrorCode counted = pass(count, nullptr); counted != kSuccess) return counted;
    if (count == 0) return kSuccess;
    RangeProgressBar bar(PMString("0x53500kTBUpatingFormattingRules"), 0, count);
    count = 0;
    // A rule that stays as it was is no success: the others are still placed again, and the
    // answer is the first one's code (for a rule in a story, that of its failed re-apply).
    const ErrorCode result = pass(count, &bar);
    untold = failures.Text();
    return result;
}

// Start positions are compared as first found, while all access to the story uses shifted ones.
// Take ranges 10-20, 12-15 and 30-40: if the first grows by 5, the second is skipped because 12
// lies before 20, and the third is looked up at 35-45.
ErrorCode TBFormattingRulesMgr::UpdateNamedRulesInRange(const RuleNameSet& names, ITextModel* story, int32 start,
                                                        int32 length, int32& count, RangeProgressBar* bar,
                                                        UntoldFailures* untold)
{
    Utils<ITBRecordMarkerFacade> markers;
    K2Vector<RangeData> ranges;
    if (!markers || markers->GetRecordMarkersInRange(story, start, length, ranges, kFalse) != kSuccess)
        return kSuccess;
    ErrorCode failure = kSuccess;
    // The ranges are where they stood before any was placed again, sorted by start. A range
    // placed again changes its text's length: the ranges after it move by as much, and those
    // inside it were placed again with it (one that could not be left them where they were).
    int32 shift = 0;
    int32 placedEnd = -1;
    for (const RangeData& found : ranges) {
        if (found.Start() < placedEnd) continue;
        const RangeData range(found.Start() + shift, found.End() + shift);
        // The marker is read from the live text at the shifted position, so the rule name tested
        // is the one standing there now.
        InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(story, range.Start()));
        InterfacePtr<ITBRulePersistData> data(marker, IID_ITBRULEPERSISTDATA);
        if (!data || !NamedIn(names, data->GetRuleName())) continue;
        ++count;
        if (!bar) continue;
        bar->SetPosition(count);
        const int32 before = story->TotalLength();
        const ErrorCode result = UpdateRule(data->GetRuleName(), story, range, untold);
        if (result != kSuccess && failure == kSuccess) failure = result;
        // Measured even after a failure, since a failed re-apply may still have changed the text.
        // placedEnd, however, moves only on success, so ranges nested in a failed one still get
        // their own turn.
        shift += story->TotalLength() - before;
        if (result == kSuccess) placedEnd = found.End();
    }
    return failure;
}

// Only the two lookups made here are added to untold. The rule is fetched just to establish that
// it exists; the re-apply is not handed it.
ErrorCode TBFormattingRulesMgr::UpdateRule(const WideString& name, ITextModel* story, const RangeData& range,
                                           UntoldFailures* untold)
{
    InterfacePtr<ITBRuleData> rule(QueryRuleByName(PMString(name), nullptr, nullptr));
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    if (!rule || !facade) {
        if (untold) untold->Add(name, rule ? PMString() : TBError(kTBRuleNotFoundErr, PMString(name)).GetErrorText());
        return 1;
    }
    // The re-apply reads the range's records itself and says why when it cannot: a range whose
    // record its data source no longer has is taken out there, not left as it was.
    RangeData placed(range);
    return facade->ForceReapplyRuleSet(nullptr, &placed, nullptr);
}

// Covers placed rules in page items, including grouped and anchored ones, where
// UpdateNamedRulesInRange covers those marked in text. The shared count runs on: after 3 matches
// in stories, the first matching item is number 4.
ErrorCode TBFormattingRulesMgr::UpdateNamedRulesAssignedToFrames(const RuleNameSet& names, int32& count,
                                                                 RangeProgressBar* bar, UntoldFailures* untold) const
{
    Utils<ITBLayoutUtils> layout;
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    if (!layout || !document) return kSuccess;
    UpdateRulesItemManipulator manipulator(names, &count, bar, untold);
    layout->ForEachItemIncGroupsAndAnchoredItems(document, manipulator, nullptr);
    return manipulator.GetFailure();
}
