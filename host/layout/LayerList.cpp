/*
 * Keeps a document's layers as an ordered list of UIDs, together with the one that is active, and
 * streams both. A change calls PreDirty before it touches a field; RemoveLayer and
 * SetActiveLayerUID return before that when there is nothing to change.
 */
#include "layout/ILayerList.h"

#include "XferUIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class LayerList : public CPMUnknown<ILayerList> {
public:
    explicit LayerList(IPMUnknown* boss) : CPMUnknown<ILayerList>(boss) {}

    int32 GetLayerCount() const override { return fLayers.Length(); }
    UID GetNthLayerUID(int32 index) const override
    {
        return index >= 0 && index < fLayers.Length() ? fLayers[index] : kInvalidUID;
    }
    int32 GetLayerIndex(UID layer) const override { return layer.IsValid() ? fLayers.Location(layer) : -1; }
    UID GetActiveLayerUID() const override { return fActive; }

    // Inserting leaves the active layer as it is, even when the list was empty before.
    void InsertLayer(UID layer, int32 at) override
    {
        PreDirty();
        InsertUID(fLayers, layer, at);
    }
    // The active layer cannot be one that is gone: the nearest one below takes over.
    void RemoveLayer(int32 index) override
    {
        if (index < 0 || index >= fLayers.Length()) return;
        PreDirty();
        const UID removed = fLayers[index];
        fLayers.Remove(index);
        if (fActive != removed) return;
        // The list is already shorter here. Removing active layer 2 picks index 1; removing active
        // layer 0 picks max(0, -1) = 0, the layer that moved down into its place.
        fActive = fLayers.empty() ? kInvalidUID : fLayers[std::max(0, index - 1)];
    }
    void SetActiveLayerUID(UID layer) override
    {
        if (layer == fActive || fLayers.Location(layer) < 0) return;
        PreDirty();
        fActive = layer;
    }

    // Reading and writing share this one order: the list, then the active layer.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        XferUIDs(stream, fLayers);
        stream->XferReference(fActive);
    }

private:
    K2Vector<UID> fLayers;
    UID fActive;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(LayerList, kLayerListImpl)
