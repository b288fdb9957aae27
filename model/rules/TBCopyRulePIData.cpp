// The copy-rule-page-item-data command: each target page item takes the source item's
// record sets, the name of the rule placed on it and its packaged view, so a new item can
// stand in for the old one. The targets keep their own revision, update key and flags.
// Undo restores what the targets held.

#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBCopyRulePIData : public Command {
public:
    explicit TBCopyRulePIData(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("kTBCopyRuleDataStringKey"); }

    void Do() override
    {
        InterfacePtr<IUIDData> sourceRef(this, IID_IUIDDATA);
        const UIDRef source = sourceRef ? sourceRef->Get() : UIDRef::gNull;
        InterfacePtr<ITBRecordSetsPersistData> sourceSets(source, IID_ITBRECORDSETSPERSISTDATA);
        InterfacePtr<ITBRulePersistData> sourceRule(source, IID_ITBRULEPERSISTDATA);
        InterfacePtr<IBlackBoxData> sourceBox(source, IID_IBLACKBOXDATA);
        if (!sourceSets || !sourceRule || !sourceBox) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const std::vector<uint8> block = sourceBox->GetEntry(kTBRuleBlackBoxKey);

        const UIDList& targets = GetItemListReference();
        for (int32 i = 0; i < targets.Length(); ++i) {
            const UIDRef target = targets.GetRef(i);
            InterfacePtr<ITBRecordSetsPersistData> sets(target, IID_ITBRECORDSETSPERSISTDATA);
            if (!sets) continue;
            sets->Copy(sourceSets);
            InterfacePtr<ITBRulePersistData> rule(target, IID_ITBRULEPERSISTDATA);
            if (!rule) continue;
            rule->CopyAllButRevisionNumber(sourceRule);
            InterfacePtr<IBlackBoxData> box(target, IID_IBLACKBOXDATA);
            if (!box) continue;
            box->RemoveEntry(kTBRuleBlackBoxKey);
            // An empty block is not carried over: the target is left without one.
            if (!block.empty()) box->SetEntry(kTBRuleBlackBoxKey, block);
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    void DoNotify() override
    {
        NotifyPageItemDataChange(GetItemListReference(), kTBRulePIDataCopiedMessage, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBCopyRulePIData, kTBCopyRulePIDataImpl)
