/*
 * Holds a spread's pages in order and finds its layers. The page order is stored in fPages, while
 * layers are looked up among the children of the hierarchy on the same object, so a layer is added
 * through that hierarchy and not here. Both layer queries share FindLayer and differ only in the
 * test they pass.
 */
#include "layout/ISpread.h"

#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"

#include "XferUIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// The spread keeps its page order; its layers are its hierarchy's children.
class Spread : public CPMUnknown<ISpread> {
public:
    explicit Spread(IPMUnknown* boss) : CPMUnknown<ISpread>(boss) {}

    int32 GetNumPages() const override { return fPages.Length(); }
    UID GetNthPageUID(int32 index) const override
    {
        return index >= 0 && index < fPages.Length() ? fPages[index] : kInvalidUID;
    }
    int32 GetPageIndex(UID page) const override { return page.IsValid() ? fPages.Location(page) : -1; }

    UID GetPagesLayerUID() const override
    {
        return FindLayer([](const ISpreadLayer* layer) { return layer->IsPagesLayer() != kFalse; });
    }
    UID GetSpreadLayerUID(UID docLayer) const override
    {
        // The page layer has no document layer, so an invalid UID would match it if it were let
        // through.
        if (!docLayer.IsValid()) return kInvalidUID;
        return FindLayer([docLayer](const ISpreadLayer* layer) { return layer->GetDocLayerUID() == docLayer; });
    }

    void InsertPage(UID page, int32 at) override
    {
        PreDirty();
        InsertUID(fPages, page, at);
    }
    void RemovePage(int32 index) override
    {
        // An index out of range, such as the -1 GetPageIndex gives for an unknown page, is ignored
        // without marking the spread as changed.
        if (index < 0 || index >= fPages.Length()) return;
        PreDirty();
        fPages.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { XferUIDs(stream, fPages); }

private:
    // Gives the UID of the first child that is a spread layer and passes the test, in child order.
    template <class Match>
    UID FindLayer(Match match) const
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        const int32 count = hierarchy ? hierarchy->GetChildCount() : 0;
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
            InterfacePtr<ISpreadLayer> layer(child, IID_ISPREADLAYER);
            if (layer && match(layer.get())) return hierarchy->GetChildUID(i);
        }
        return kInvalidUID;
    }

    K2Vector<UID> fPages;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Spread, kSpreadImpl)
