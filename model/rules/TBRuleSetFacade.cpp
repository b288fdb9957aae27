#include "TBRuleSetFacade.h"

#include "ITBAppliedRuleSet.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUpdateDocumentStats.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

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

// Placing a rule in text belongs to the rule placement subsystem, not in this build.
bool16 TBRuleSetFacade::InsertRuleIntoText(ITBRuleData*, ITBProductGroupWrapper*, int32&, int32&, PMString&) const
{
    throw TBError(kTBUnexpectedErr, PMString("ITBRuleSetFacade::InsertRuleIntoText is not available yet."), kTrue);
}

ErrorCode TBRuleSetFacade::InsertFormattingRuleIntoTextRange(ITBRuleData*, const PMString& name,
                                                             ITBProductGroupWrapper*, IDocument*, ITextModel*, int32,
                                                             int32& inserted, int16, PMString* message) const
{
    inserted = 0;
    if (message) {
        *message = PMString("ITBRuleSetFacade::InsertFormattingRuleIntoTextRange is not available yet (rule \"",
                            PMString::kDontTranslateDuringCall);
        message->Append(name);
        message->Append("\").");
    }
    return kFailure;
}
