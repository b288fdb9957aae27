/*
 * Do takes the view from the pointer data on the command itself and stores it through the rule
 * facades of the listed items, in list order. Without a view it sets the global error code to
 * kFailure before an item is touched. DoNotify then goes from the item list's database to the
 * document and its workspace, and sends the change through the workspace's subject.
 */
#include "TBSetDSVPIData.h"

#include "ITBDSV.h"
#include "ITBRuleFacade.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBSetDSVPIData, kTBSetDSVPIDataImpl)

namespace {

// The protocol of the page-item and rule data notifications.
constexpr PMIID kTBPageItemDataProtocol{0x244};

}  // namespace

TBSetDSVPIData::TBSetDSVPIData(IPMUnknown* boss) : Command(boss) {}

void TBSetDSVPIData::Do()
{
    InterfacePtr<IPointerData> pointer(this, IID_IPOINTERDATA);
    // The cast relies on the caller having stored an IPMUnknown that is still alive; another type
    // would go unnoticed here.
    auto* object = pointer ? static_cast<IPMUnknown*>(pointer->Get()) : nullptr;
    InterfacePtr<ITBDSV> view(object, IID_ITBDSV);
    if (!view) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    const UIDList& items = GetItemListReference();
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBRuleFacade> facade(items.GetRef(i), IID_ITBRULEFACADE);
        // The items before keep what was stored on them.
        if (!facade) break;
        facade->StoreDSVAndRecordSetsData(view, nullptr);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBSetDSVPIData::DoNotify()
{
    const UIDList& items = GetItemListReference();
    if (items.Length() == 0) return;
    // The list has one database, so a single message covers all its items. A missing link on the
    // way to the subject ends the notification without an error.
    IDataBase* db = items.GetDataBase();
    InterfacePtr<IDocument> document(db ? InterfacePtr<IDocument>(db, db->GetRootUID(), IID_IDOCUMENT)
                                        : InterfacePtr<IDocument>());
    if (!document) return;
    const UIDRef workspace = document->GetDocWorkSpace();
    if (!workspace.GetDataBase() || workspace.GetUID() == kInvalidUID) return;
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (subject) subject->Change(MessageID{kTBSetDSVPIDataCmdBoss.Get()}, kTBPageItemDataProtocol, this);
}
