/*
 * Creates spreads, master spreads and document layers and enters them in the lists on the root
 * object. NewSpread makes the tree of spread, layers and pages; the public functions then list it.
 * Layers are kept in step from both sides: a new spread gets a spread layer for each document
 * layer there is, and CreateDocLayer adds one to the spreads and master spreads already listed. A
 * spread therefore has to be listed before a later document layer can reach it.
 */
#include "SpreadBuilder.h"

#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMargins.h"
#include "layout/IMasterSpread.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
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
    // Left unset for the page layer: having no document layer is what marks a spread layer as the
    // one that holds the pages.
    if (docLayer.IsValid()) layer->SetDocLayerUID(docLayer);
    return uid;
}

UID NewPage(IDataBase* db, int32 indexOnSpread, const NewDocumentSettings& settings)
{
    const UID uid = db->NewUID(kPageBoss);
    InterfacePtr<IGeometry> geometry(db, uid, IID_IGEOMETRY);
    // The box starts at the page's own origin; where the page lies on the spread is up to the
    // transform alone.
    geometry->SetPathBoundingBox(PMRect(0.0, 0.0, settings.fPageWidth, settings.fPageHeight));
    InterfacePtr<ITransform> transform(db, uid, IID_ITRANSFORM);
    // Pages stand side by side without a gap: at a width of 600, the page with index 2 is shifted
    // by 1200.
    transform->SetInnerToParentMatrix(PMMatrix(1.0, 0.0, 0.0, 1.0, settings.fPageWidth * indexOnSpread, 0.0));
    InterfacePtr<IMargins> margins(db, uid, IID_IMARGINS);
    margins->SetMargins(settings.fMarginLeft, settings.fMarginTop, settings.fMarginRight, settings.fMarginBottom);
    return uid;
}

// A spread object of class `cls` (spread or master spread) with its page layer, one spread
// layer per document layer and its pages, listed nowhere yet.
UID NewSpread(IDataBase* db, ClassID cls, int32 pageCount, const NewDocumentSettings& settings)
{
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
    // Checked before NewUID, so that without a layer list no object is created.
    if (!layers) return kInvalidUID;
    const UID uid = db->NewUID(cls);
    InterfacePtr<IHierarchy> hierarchy(db, uid, IID_IHIERARCHY);
    InterfacePtr<ISpread> spread(db, uid, IID_ISPREAD);
    if (!hierarchy || !spread) return kInvalidUID;
    const UID pagesLayer = NewSpreadLayer(db, kInvalidUID);
    // The page layer goes in ahead of the others, which follow in the order of the layer list.
    hierarchy->AddChild(pagesLayer);
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) hierarchy->AddChild(NewSpreadLayer(db, layers->GetNthLayerUID(i)));

    InterfacePtr<IHierarchy> pagesHierarchy(db, pagesLayer, IID_IHIERARCHY);
    for (int32 i = 0; i < pageCount; ++i) {
        const UID page = NewPage(db, i, settings);
        // A page is entered twice: as a child of the page layer, which gives it a parent and a
        // spread, and in the spread's own page list, which gives it its order. Removing a page has
        // to undo both.
        pagesHierarchy->AddChild(page);
        spread->InsertPage(page, -1);
    }
    return uid;
}

}  // namespace

namespace SpreadBuilder {

UID CreateSpread(IDataBase* db, int32 at, int32 pageCount, const NewDocumentSettings& settings)
{
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    if (!spreads) return kInvalidUID;
    const UID uid = NewSpread(db, kSpreadBoss, pageCount, settings);
    if (uid.IsValid()) spreads->InsertSpread(uid, at);
    return uid;
}

UID CreateMasterSpread(IDataBase* db, int32 at, int32 pageCount, const NewDocumentSettings& settings,
                       const PMString& prefix, const PMString& baseName)
{
    InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
    if (!masters) return kInvalidUID;
    const UID uid = NewSpread(db, kMasterPagesBoss, pageCount, settings);
    InterfacePtr<IMasterSpread> master(db, uid, IID_IMASTERSPREAD);
    if (!master) return kInvalidUID;
    // The name is set before the master spread enters the list, so it is never listed unnamed.
    master->SetName(prefix, baseName);
    masters->InsertMasterSpread(uid, at);
    return uid;
}

UID CreateDocLayer(IDataBase* db, const PMString& name)
{
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
    // Both lists are needed further down, so they are checked before the layer object is created.
    if (!spreads || !layers) return kInvalidUID;

    const UID uid = db->NewUID(kDocLayerBoss);
    InterfacePtr<IDocumentLayer> layer(db, uid, IID_IDOCUMENTLAYER);
    layer->SetName(name);
    // Uses the count before the new layer is inserted, so the first layer gets colour 0. The
    // remainder starts the colours over: with 8 of them, the ninth layer would get 8 % 8 = 0
    // again.
    layer->SetUIColor(layers->GetLayerCount() % LayerColorUtils::GetUIColorCount());
    layers->InsertLayer(uid, -1);
    // Only a document without an active layer takes the new one; otherwise the current choice
    // stands.
    if (!layers->GetActiveLayerUID().IsValid()) layers->SetActiveLayerUID(uid);
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<IHierarchy> spread(db, spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
        if (spread) spread->AddChild(NewSpreadLayer(db, uid));
    }
    InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
    // Without a master spread list the loop does not run, and the layer is still made for the
    // ordinary spreads.
    for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
        InterfacePtr<IHierarchy> master(db, masters->GetNthMasterSpreadUID(i), IID_IHIERARCHY);
        if (master) master->AddChild(NewSpreadLayer(db, uid));
    }
    return uid;
}

NewDocumentSettings GetPageSetup(IDataBase* db)
{
    NewDocumentSettings settings;
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    const UID first = pages ? pages->GetNthPageUID(0) : kInvalidUID;
    InterfacePtr<IGeometry> geometry(db, first, IID_IGEOMETRY);
    // Size and margins are read independently, so whichever the first page cannot supply keeps its
    // default from NewDocumentSettings.
    if (geometry) {
        settings.fPageWidth = geometry->GetPathBoundingBox().Width();
        settings.fPageHeight = geometry->GetPathBoundingBox().Height();
    }
    InterfacePtr<IMargins> margins(db, first, IID_IMARGINS);
    if (margins) margins->GetMargins(&settings.fMarginLeft, &settings.fMarginTop, &settings.fMarginRight, &settings.fMarginBottom);
    return settings;
}

}  // namespace SpreadBuilder
