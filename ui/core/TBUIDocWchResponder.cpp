#include "TBUIDocWchResponder.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IDocumentSignalData.h"
#include "session/IObserver.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBUIDocWchResponder, kTBUIDocWchResponderImpl)

void TBUIDocWchResponder::Respond(ISignalMgr* signalManager)
{
    if (!signalManager) return;
    InterfacePtr<IDocumentSignalData> data(signalManager, IID_IDOCUMENTSIGNALDATA);
    if (!data) return;
    const ServiceID signal = signalManager->GetSignal();
    const bool opened = signal == kAfterNewDocSignalResponderService || signal == kAfterOpenDocSignalResponderService;
    if (!opened && signal != kBeforeCloseDocSignalResponderService) return;
    InterfacePtr<IObserver> observer(data->GetDocument(), IID_ITBUIDOCOBSERVER);
    if (!observer) return;
    if (opened)
        observer->AutoAttach();
    else
        observer->AutoDetach();
}
