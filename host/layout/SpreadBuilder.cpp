#include "SpreadBuilder.h"

#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMargins.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/NewDocumentSettings.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

namespace {

UID NewSpreadLayer(IDataBase* db, UID docLayer)
{
    const UID uid = db->NewUID(kSpreadLayerBoss);
    InterfacePtr<ISpreadLayer> layer(db, uid, IID_ISPREADLAYER);
    if (docLayer.IsValid()) layer->SetDocLayerUID(docLayer);
    return uid;
}

UID NewPage(IDataBase* db, int32 indexOnSpread, const NewDocumentSettings& settings)
{
    const UID uid = db->NewUID(kPageBoss);
    InterfacePtr<IGeometry> geometry(db, uid, IID_IGEOMETRY);
    geometry->SetPathBoundingBox(PMRect(0.0, 0.0, settings.fPageWidth, settings.fPageHeight));
    InterfacePtr<ITransform> transform(db, uid, IID_ITRANSFORM);
    transform->SetInnerToParentMatrix(PMMatrix(1.0, 0.0, 0.0, 1.0, settings.fPageWidth * indexOnSpread, 0.0));
    InterfacePtr<IMargins> margins(db, uid, IID_IMARGINS);
    margins->SetMargins(settings.fMarginLeft, settings.fMarginTop, settings.fMarginRight, settings.fMarginBottom);
    return uid;
}

}  // namespace

namespace SpreadBuilder {

UID CreateSpread(IDataBase* db, int32 at, int32 pageCount, const NewDocumentSettings& settings)
{
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
    if (!spreads || !layers) return kInvalidUID;

    const UID uid = db->NewUID(kSpreadBoss);
    InterfacePtr<IHierarchy> hierarchy(db, uid, IID_IHIERARCHY);
    InterfacePtr<ISpread> spread(db, uid, IID_ISPREAD);
    const UID pagesLayer = NewSpreadLayer(db, kInvalidUID);
    hierarchy->AddChild(pagesLayer);
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) hierarchy->AddChild(NewSpreadLayer(db, layers->GetNthLayerUID(i)));

    InterfacePtr<IHierarchy> pagesHierarchy(db, pagesLayer, IID_IHIERARCHY);
    for (int32 i = 0; i < pageCount; ++i) {
        const UID page = NewPage(db, i, settings);
        pagesHierarchy->AddChild(page);
        spread->InsertPage(page, -1);
    }
    spreads->InsertSpread(uid, at);
    return uid;
}

UID CreateDocLayer(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
    if (!spreads || !layers) return kInvalidUID;

    const UID uid = db->NewUID(kDocLayerBoss);
    InterfacePtr<IDocumentLayer> layer(db, uid, IID_IDOCUMENTLAYER);
    layer->SetName(name);
    layers->InsertLayer(uid, -1);
    if (!layers->GetActiveLayerUID().IsValid()) layers->SetActiveLayerUID(uid);
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<IHierarchy> spread(db, spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
        if (spread) spread->AddChild(NewSpreadLayer(db, uid));
    }
    return uid;
}

}  // namespace SpreadBuilder
