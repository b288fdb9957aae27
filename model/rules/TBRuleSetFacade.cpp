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
