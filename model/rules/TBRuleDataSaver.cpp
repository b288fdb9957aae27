/*
 * Carries the plug-in's data from one page item to another. The constructor gathers it from the
 * source, partly into two commands that are prepared but not yet processed, and RestoreTo aims
 * these at the target and runs them. Gathering is strict and throws TBError, while restoring goes
 * on past a step that fails. DiffUIDList stands apart and tells which UIDs one list has beyond
 * another.
 */
#include "TBRuleDataSaver.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBRecordSetsCmdData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBError.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/Utils.h"

namespace {

// The plug-in's key among an item's black-box entries.
constexpr uint32 kPlugInBlackBoxKey = 0x53500;

}  // namespace

RuleDataSaver::RuleDataSaver(const UIDRef& item)
{
    InterfacePtr<IBlackBoxData> blackBox(item, IID_IBLACKBOXDATA);
    if (!blackBox) throw TBError(__FILE__, __LINE__);
    // Without an entry the flag is not set here, and RestoreTo then leaves the target's black box
    // alone. A size that differs from the announced length counts as a failed read.
    if (blackBox->GetDataLength(kPlugInBlackBoxKey) > 0) {
        fBlackBox = blackBox->GetEntry(kPlugInBlackBoxKey);
        if (static_cast<int32>(fBlackBox.size()) != blackBox->GetDataLength(kPlugInBlackBoxKey))
            throw TBError(__FILE__, __LINE__);
        fHasBlackBox = true;
    }
    fRuleDataCmd.reset(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss));
    if (!fRuleDataCmd) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBRulePersistData> ruleData(fRuleDataCmd, IID_ITBRULEPERSISTDATA);
    InterfacePtr<ITBRulePersistData> itemRuleData(item, IID_ITBRULEPERSISTDATA);
    if (!ruleData) throw TBError(__FILE__, __LINE__);
    // An item without rule data is accepted, whereas missing record sets data throws below.
    if (itemRuleData) ruleData->Copy(itemRuleData);

    InterfacePtr<ITBRecordSetsPersistData> sets(item, IID_ITBRECORDSETSPERSISTDATA);
    if (!sets) throw TBError(__FILE__, __LINE__);
    fRecordSetsCmd.reset(CmdUtils::CreateCommand(kTBSetRecordSetsPIDataCmdBoss));
    InterfacePtr<ITBRecordSetsCmdData> setsData(fRecordSetsCmd, IID_ITBRECORDSETSCMDDATA);
    if (!fRecordSetsCmd || !setsData) throw TBError(__FILE__, __LINE__);
    if (sets->GetRecordSetsData()) setsData->SetRecordSets(*sets->GetRecordSetsData());
    if (sets->GetPaginationLevel()) setsData->SetPaginationLevel(sets->GetPaginationLevel());
    // The reference is handed over, not the values: CopyAttributes reads them in RestoreTo. An
    // item lacking this interface is no error, as RestoreTo tests for it.
    fAttributes.reset(static_cast<IPMUnknown*>(
        InterfacePtr<ITBPaginationPageItemAttributes>(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES).forget()));
}

RuleDataSaver::~RuleDataSaver() = default;

// Each failed command or black-box entry has its global error code cleared, so that it does not
// hinder the steps after it. The caller is not told.
void RuleDataSaver::RestoreTo(const UIDRef& target)
{
    fRuleDataCmd->SetItemList(UIDList(target));
    fRecordSetsCmd->SetItemList(UIDList(target));
    if (fHasBlackBox) {
        Utils<IBlackBoxCommands> blackBox;
        if (blackBox && blackBox->AddEntry(target, kPlugInBlackBoxKey, fBlackBox) != kSuccess)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    if (CmdUtils::ProcessCommand(fRuleDataCmd) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (CmdUtils::ProcessCommand(fRecordSetsCmd) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    InterfacePtr<ITBPaginationPageItemAttributes> saved(fAttributes, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(target, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (saved && attributes) attributes->CopyAttributes(saved, kTrue);
}

// Leaves in result what second has and first lacks: {10, 11} and {10, 11, 12} give {12}. The
// result must not be the same object as first, which the assignment would overwrite before it is
// read.
void DiffUIDList(const UIDList& first, const UIDList& second, UIDList& result)
{
    result = second;
    for (int32 i = 0; i < first.Length(); ++i) {
        const int32 at = result.Location(first[i]);
        if (at >= 0) result.Remove(at);
    }
}
