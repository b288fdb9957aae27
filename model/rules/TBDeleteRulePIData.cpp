// The delete-rule-page-item-data command: detaches page items from their rule. Each keeps
// its content but loses its record sets, the rule it names and its packaged view. Undo
// brings them back.

#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBDeleteRulePIData : public Command {
public:
    explicit TBDeleteRulePIData(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBDetachRuleMenuStringKey"); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDRef item = items.GetRef(i);
            InterfacePtr<ITBRecordSetsPersistData> sets(item, IID_ITBRECORDSETSPERSISTDATA);
            if (!sets) continue;
            if (sets->HasRecordSetsData() || sets->GetPaginationLevel()) sets->Flush();
            InterfacePtr<ITBRulePersistData> rule(item, IID_ITBRULEPERSISTDATA);
            if (!rule) continue;
            rule->Clear();
            if (InterfacePtr<IBlackBoxData> box(item, IID_IBLACKBOXDATA); box) box->RemoveEntry(kTBRuleBlackBoxKey);
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    void DoNotify() override
    {
        NotifyPageItemDataChange(GetItemListReference(), kTBRulePIDataDeletedMessage, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBDeleteRulePIData, kTBDeleteRulePIDataImpl)
