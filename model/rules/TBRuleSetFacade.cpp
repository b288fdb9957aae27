#include "TBRuleSetFacade.h"

#include "ITBAppliedRuleSet.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVRecordSet.h"
#include "ITBDebugUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBUpdateDocumentStats.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "database/IDataBase.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/CAlert.h"

#include <string_view>

REGISTER_IMPLEMENTATION(TBRuleSetFacade, kTBRuleSetFacadeImpl)

namespace {

constexpr int32 kCopyPriority = 4;

// A non-zero result leaves the global error code at success: the caller decides how to report.
ErrorCode Settle(ErrorCode result)
{
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

TBRuleSetFacade::TBRuleSetFacade(IPMUnknown* boss) : CPMUnknown<ITBRuleSetFacade>(boss) {}

WideString TBRuleSetFacade::GetAppliedRuleSet() const
{
    InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
    return applied ? applied->GetRuleSetName() : WideString();
}

ErrorCode TBRuleSetFacade::ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const
{
    InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
    if (applied && applied->GetRuleSetName() == ruleSetName) return kSuccess;
    return Settle(ProcessOrScheduleSetAppliedRuleSetCmd(ruleSetName, ::GetUIDRef(this), kTrue));
}

ErrorCode TBRuleSetFacade::ReApplyRuleSet(bool16* handled, const RangeData*, TBUpdateDocumentStats*) const
{
    if (handled) *handled = kFalse;
    if (GetAppliedRuleSet().empty()) return kTBNoRuleSetErr;
    // Placing a rule set's rules into its story is not part of this build: the story keeps
    // its text, and the caller says so.
    return kTBRuleSetNotReappliedErr;
}

namespace {

// The facade's failures reach the user: in the debug log when it is on, and in an alert
// unless the user cancelled.
void ShowFailure(const char* operation, const TBError& failure)
{
    // An error raised with an empty text still tells the user what went wrong by its code.
    const PMString text =
        failure.GetErrorText().IsEmpty() ? TBError(failure.GetErrorCode()).GetErrorText() : failure.GetErrorText();
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogError, "TBRuleSetFacade::%s Catch! Error:%s\n", operation,
                        text.GetUTF8String().c_str());
    if (failure.GetErrorCode() != kCancel) CAlert::ErrorAlert(text);
}

}  // namespace

ErrorCode TBRuleSetFacade::ForceReapplyRuleSet(bool16* handled, const RangeData*, TBUpdateDocumentStats* stats) const
{
    if (handled) *handled = kFalse;
    const WideString name = GetAppliedRuleSet();
    if (name.empty()) return kTBNoRuleSetErr;
    // Placing a rule set's rules into its story comes with rule-set placement: putting the
    // best rule over the range here would take the range's record markers, and with them what
    // names the rule and its records, out of the story.
    PMString message("ITBRuleSetFacade::ForceReapplyRuleSet is not available yet", PMString::kDontTranslateDuringCall);
    message.SetTranslatable(kFalse);
    ShowFailure("ForceReapplyRuleSet", TBError(kTBRuleSetNotReappliedErr, message, kTrue));
    if (stats) stats->AddRuleSetNotReapplied(name);
    return kTBRuleSetNotReappliedErr;
}

ITBProductGroupWrapper* TBRuleSetFacade::QueryWrapperForRange(const RangeData& range,
                                                              ITBProductGroupWrapper** node) const
{
    try {
        Utils<ITBUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        TBError failure(0);
        InterfacePtr<ITBDSV> view(utils->QueryNonPersistentDSV(::GetUIDRef(this), failure, nullptr));
        if (!view) throw failure.GetErrorCode() != kSuccess ? failure : TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        Utils<ITBRecordMarkerFacade> markers;
        if (!story || !markers) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(story, range.Start()));
        InterfacePtr<ITBRecordSetsPersistData> stored(marker, IID_ITBRECORDSETSPERSISTDATA);
        if (!stored || !stored->HasRecordSetsData() || !stored->GetPaginationLevel()) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBDSVRecordSet> records(view, IID_ITBDSVRECORDSET);
        InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        if (!records || !factory) throw TBError(__FILE__, __LINE__);
        records->SetRecordSets(stored->GetRecordSetsData());
        records->Populate(kTrue);
        ITBProductGroupWrapper* root = factory->QueryWrapperForAll();
        ITBProductGroupWrapper* found =
            root ? TBFormattingRulesMgr::QueryWrapperForRecordSet(root, *stored->GetPaginationLevel()) : nullptr;
        if (node)
            *node = found;
        else if (found)
            found->Release();
        return root;
    } catch (const TBError& failure) {
        ShowFailure("QueryWrapperForRange", failure);
        return nullptr;
    }
}

ErrorCode TBRuleSetFacade::ScheduleCopyStoryData(const UIDRef& targetStory) const
{
    // The story's black-box data would follow here; no story keeps any yet.
    return Settle(ProcessOrScheduleSetAppliedRuleSetCmd(GetAppliedRuleSet(), targetStory, kFalse));
}

ErrorCode TBRuleSetFacade::ProcessOrScheduleSetAppliedRuleSetCmd(const WideString& name, const UIDRef& target,
                                                                 bool16 processNow) const
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetAppliedRuleSetCmdBoss));
    InterfacePtr<IWideStringData> data(command, IID_IWIDESTRINGDATA);
    if (!command || !data) return kFailure;
    data->Set(name);
    command->SetItemList(UIDList(target));
    return processNow ? CmdUtils::ProcessCommand(command) : CmdUtils::ScheduleCommand(command, kCopyPriority);
}

namespace {

ITBFormattingRulesMgr* QueryRulesOf(const IPMUnknown* story)
{
    IDataBase* db = ::GetDataBase(story);
    return db ? static_cast<ITBFormattingRulesMgr*>(
                    InstantiateInterface(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR))
              : nullptr;
}

}  // namespace

bool16 TBRuleSetFacade::InsertRuleIntoText(ITBRuleData* rule, ITBProductGroupWrapper* wrapper, int32& start,
                                           int32& length, PMString& errorText) const
{
    InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesOf(this));
    if (!rule || !story || !rules) return kFalse;
    // One undo step: a rule that cannot be placed gives the text it was to replace back.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return kFalse;
    try {
        if (length > 0) {
            InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
            InterfacePtr<ICommand> remove(edits ? edits->DeleteCmd(start, length) : nullptr);
            if (!remove) throw TBError(__FILE__, __LINE__);
            if (const ErrorCode removed = CmdUtils::ProcessCommand(remove); removed != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                throw TBError(removed);
            }
        }
        int32 inserted = 0;
        if (const ErrorCode placed = rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(
                PMString(rule->GetName()), wrapper, story, start, &inserted, kFalse, nullptr);
            placed != kSuccess)
            throw TBError(placed);
        CmdUtils::EndCommandSequence(sequence);
        length = inserted;
        return kTrue;
    } catch (const TBError& failure) {
        CmdUtils::AbortCommandSequence(sequence);
        errorText = failure.GetErrorText();
        return kFalse;
    } catch (...) {
        CmdUtils::AbortCommandSequence(sequence);
        return kFalse;
    }
}

namespace {

// A failed edit is the caller's answer, not an error the host should still report.
ErrorCode ProcessEdit(ITBCommands* commands, ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = commands->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode ReplaceRangeWithRule(ITBFormattingRulesMgr* rules, ITBCommands* commands, const PMString& name,
                               ITBProductGroupWrapper* wrapper, ITextModel* story, const RangeData& range,
                               int32& inserted, int16 removeFieldMarkers)
{
    const int32 start = range.Start();
    // The return keeps a paragraph boundary behind the rule while it goes in.
    auto* boundary = new WideString;
    boundary->Append(static_cast<textchar>(0x000D));
    if (const ErrorCode result = ProcessEdit(commands, commands->QueryInsertTextCmd(story, start, boundary));
        result != kSuccess)
        return result;
    if (!range.IsEmpty()) {
        if (const ErrorCode result =
                ProcessEdit(commands, commands->QueryDeleteTextCmd(story, start + 1, range.Length()));
            result != kSuccess)
            return result;
    }
    int32 placed = 0;
    if (const ErrorCode result = rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(
            name, wrapper, story, start, &placed, removeFieldMarkers, nullptr);
        result != kSuccess)
        return result;
    // Only the return put in above may go: anything else there is the user's text.
    if (placed < 0 || story->GetText(start + placed, 1) != WideString(std::u16string_view(u"\r")))
        throw TBError(__FILE__, __LINE__);
    if (const ErrorCode result = ProcessEdit(commands, commands->QueryDeleteTextCmd(story, start + placed, 1));
        result != kSuccess)
        return result;
    inserted = placed;
    return kSuccess;
}

}  // namespace

ErrorCode TBRuleSetFacade::InsertFormattingRuleIntoTextRange(ITBRuleData*, const PMString& name,
                                                             ITBProductGroupWrapper* wrapper, IDocument*,
                                                             ITextModel* story, const RangeData& range,
                                                             int32& inserted, int16 removeFieldMarkers,
                                                             PMString* message) const
{
    inserted = 0;
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesOf(story ? static_cast<const IPMUnknown*>(story) : this));
    Utils<ITBCommands> commands;
    if (!rules || !story || !commands) return kFailure;
    // One undo step; what a failure half did goes again.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return kFailure;
    ErrorCode result = kFailure;
    try {
        result = ReplaceRangeWithRule(rules, commands.get(), name, wrapper, story, range, inserted,
                                      removeFieldMarkers);
    } catch (const TBError& failure) {
        if (message) *message = failure.GetErrorText();
        result = failure.GetErrorCode() ? failure.GetErrorCode() : kFailure;
    } catch (...) {
        result = kFailure;
    }
    if (result == kSuccess) {
        CmdUtils::EndCommandSequence(sequence);
    } else {
        inserted = 0;
        CmdUtils::AbortCommandSequence(sequence);
    }
    return result;
}
