// Where page items and text positions lie: the items below a page item, the layer of an
// item, and the frame column showing a text index.

#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "layout/ITextFrameColumn.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

void TBTextUtils::WalkHierarchy(IHierarchy* item, PMIID iid, UIDList& found)
{
    if (!item) return;
    const UIDRef ref = ::GetUIDRef(item);
    if (InterfacePtr<IPMUnknown> answers(item, iid); answers) {
        if (found.Length() == 0) found = UIDList(ref.GetDataBase());
        found.Append(ref.GetUID());
    }
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        WalkHierarchy(child, iid, found);
    }
}

IDocumentLayer* TBTextUtils::QueryDocumentLayer(IHierarchy* item)
{
    for (InterfacePtr<IHierarchy> at(item, IID_IHIERARCHY); at; at = InterfacePtr<IHierarchy>(at->QueryParent())) {
        if (InterfacePtr<IDocumentLayer> layer(at, IID_IDOCUMENTLAYER); layer) return layer.forget();
        // Page items hang below the spread's part of a document layer.
        if (InterfacePtr<ISpreadLayer> spreadLayer(at, IID_ISPREADLAYER); spreadLayer) {
            InterfacePtr<IDocumentLayer> layer(::GetDataBase(at), spreadLayer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
            return layer.forget();
        }
    }
    return nullptr;
}

bool16 TBTextUtils::IsOnLockedLayer(IHierarchy* item)
{
    InterfacePtr<IDocumentLayer> layer(QueryDocumentLayer(item));
    return layer && layer->IsLocked() ? kTrue : kFalse;
}

ITextFrameColumn* TBTextUtils::QueryParcelContaining(ITextModel* story, int32 index)
{
    // The companion composes from the story's current text whenever it is asked, so a
    // damaged composition is always made good before the answer.
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    if (!shown) return nullptr;
    const UID column = shown->GetColumnUID(index);
    if (!column.IsValid()) return nullptr;
    InterfacePtr<ITextFrameColumn> parcel(::GetDataBase(story), column, IID_ITEXTFRAMECOLUMN);
    return parcel.forget();
}
