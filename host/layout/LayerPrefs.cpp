// The session workspace's layer preference (ILayerPrefs), stored with the workspace.

#include "layout/ILayerPrefs.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"

namespace {

// Holds a single flag that is off until it is set or read from the stream.
class LayerPrefs : public CPMUnknown<ILayerPrefs> {
public:
    explicit LayerPrefs(IPMUnknown* boss) : CPMUnknown<ILayerPrefs>(boss) {}

    bool16 GetPasteRemembersLayers() const override { return fRemember; }
    void SetPasteRemembersLayers(bool16 remember) override
    {
        // Any nonzero value becomes kTrue before the comparison. With the flag at kTrue, a call
        // with 2 therefore counts as no change and does not mark the workspace dirty.
        remember = remember ? kTrue : kFalse;
        if (remember == fRemember) return;
        PreDirty();
        fRemember = remember;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fRemember); }

private:
    bool16 fRemember = kFalse;
};

// Adds the preference interface to kWorkspaceBoss, as an add-in and not as a class of its own. The
// static is built on the first call, so it does not depend on the order in which source files are
// initialised.
const PlugInResources& LayerPrefsResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host layer preference";
        r.fAddIns = {{kWorkspaceBoss, {{IID_ILAYERPREFS, kLayerPrefsImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(LayerPrefs, kLayerPrefsImpl)

[[maybe_unused]] static const bool gLayerPrefsResourcesAdded = AddHostResources(&LayerPrefsResources);
