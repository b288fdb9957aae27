#include "TBRuleSetFacade.h"

#include "ITBAppliedRuleSet.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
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
#include "database/IDataBase.h"
#include "objectmodel/ObjectModel.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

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
        rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(PMString(rule->GetName()), wrapper, story, start,
                                                                   &inserted, kFalse, nullptr);
        length = inserted;
        return kTrue;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return kFalse;
    }
}

ErrorCode TBRuleSetFacade::InsertFormattingRuleIntoTextRange(ITBRuleData*, const PMString& name,
                                                             ITBProductGroupWrapper* wrapper, IDocument*,
                                                             ITextModel* story, int32 position, int32& inserted,
                                                             int16 removeFieldMarkers, PMString* message) const
{
    inserted = 0;
    InterfacePtr<ITBFormattingRulesMgr> rules(QueryRulesOf(story ? static_cast<const IPMUnknown*>(story) : this));
    if (!rules || !story) return kFailure;
    try {
        return rules->InsertFormattingRuleIntoText_ObeyingPaginationRules(name, wrapper, story, position, &inserted,
                                                                          removeFieldMarkers, nullptr);
    } catch (const TBError& failure) {
        if (message) *message = failure.GetErrorText();
        return failure.GetErrorCode() ? failure.GetErrorCode() : kFailure;
    }
}
