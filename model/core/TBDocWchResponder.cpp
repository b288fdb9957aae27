#include "TBDocWchResponder.h"

#include "ITBClassFactory.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IDocumentSignalData.h"
#include "session/IObserver.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"

REGISTER_IMPLEMENTATION(TBDocWchResponder, kTBDocWchResponderImpl)

TBDocWchResponder::TBDocWchResponder(IPMUnknown* boss) : CResponder(boss) {}

void TBDocWchResponder::Respond(ISignalMgr* signalManager)
{
    if (!signalManager) return;
    const ServiceID signal = signalManager->GetSignal();
    InterfacePtr<IDocumentSignalData> data(signalManager, IID_IDOCUMENTSIGNALDATA);
    if (!data) return;
    const UIDRef document = data->GetDocument();

    if (signal == kAfterNewDocSignalResponderService || signal == kAfterOpenDocSignalResponderService) {
        AttachDocumentObserver(document);
        AttachDocumentInvalHandler(document);
        // An opened document's version data takes in what its stored form left to do.
        InterfacePtr<ITBVersionData> versionData(document, IID_ITBVERSIONDATA);
        if (signal == kAfterOpenDocSignalResponderService && versionData) versionData->LoadDataIfNeeded();
    } else if (signal == kBeforeSaveDocSignalResponderService || signal == kBeforeSaveAsDocSignalResponderService) {
        HandleBeforeSaveDocForVersionedDocument(document);
    } else if (signal == kBeforeCloseDocSignalResponderService) {
        // The observer and the handler go before the close event runs.
        DetachDocumentObserver(document);
        DetachDocumentInvalHandler(document);
        HandleBeforeCloseDocForVersionedDocument(document);
    }
}

void TBDocWchResponder::AttachDocumentObserver(const UIDRef& document)
{
    InterfacePtr<IObserver> observer(document, IID_ITBDOCOBSERVER);
    if (observer) observer->AutoAttach();
}

void TBDocWchResponder::AttachDocumentInvalHandler(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    Utils<ITBClassFactory> factory;
    if (!db || !factory) return;
    DBUtils::AttachInvalHandler(db, factory->NewPlaceCountInvalHandler(), kTBPlaceCountInvalHandlerID);
}

void TBDocWchResponder::DetachDocumentObserver(const UIDRef& document)
{
    InterfacePtr<IObserver> observer(document, IID_ITBDOCOBSERVER);
    if (observer) observer->AutoDetach();
}

void TBDocWchResponder::DetachDocumentInvalHandler(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    if (db && DBUtils::GetInvalHandler(db, kTBPlaceCountInvalHandlerID))
        DBUtils::DetachInvalHandler(db, kTBPlaceCountInvalHandlerID);
}

void TBDocWchResponder::HandleBeforeSaveDocForVersionedDocument(const UIDRef& document)
{
    InterfacePtr<ITBVersionData> versionData(document, IID_ITBVERSIONDATA);
    if (versionData && versionData->IsVersioned()) versionData->HandleSaveDocumentEvent();
}

void TBDocWchResponder::HandleBeforeCloseDocForVersionedDocument(const UIDRef& document)
{
    InterfacePtr<ITBVersionData> versionData(document, IID_ITBVERSIONDATA);
    if (versionData && versionData->IsVersioned()) versionData->HandleCloseDocumentEvent();
}
