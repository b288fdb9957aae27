// The set-record-sets command: hands its record sets (and pagination level) to the rule
// facade of each page item of its item list, which stores them in the item's record-sets
// data. Undo restores what the items held before.

#include "ITBRecordSetsCmdData.h"
#include "ITBRuleFacade.h"
#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace {

class TBSetRecordSetsPIData : public Command {
public:
    explicit TBSetRecordSetsPIData(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("0x53500kTBSetRecordSetsKey"); }

    void Do() override
    {
        InterfacePtr<ITBRecordSetsCmdData> data(this, IID_ITBRECORDSETSCMDDATA);
        if (!data) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITBRuleFacade> facade(items.GetRef(i), IID_ITBRULEFACADE);
            if (!facade) break;
            facade->StoreDSVAndRecordSetsData(nullptr, data);
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    void DoNotify() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (items.IsEmpty() || !db) return;
        InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
        if (!document) return;
        InterfacePtr<ISubject> subject(document->GetDocWorkSpace(), IID_ISUBJECT);
        if (!subject) return;
        subject->ModelChange(kTBRecordSetsPIDataChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL,
                             static_cast<ICommand*>(this));
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBSetRecordSetsPIData, kTBSetRecordSetPIDataImpl)
