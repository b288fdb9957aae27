/*
 * Provides a plug-in that adds a saved number and page item reference to spline items. The
 * resource table ties the interface to its implementation, and the registration makes it
 * persistent.
 */
#include "SnippetTestPlugIn.h"

#include "base/IPMStream.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ImplementationID kTestItemNoteImpl{0x7F01};

class TestItemNote : public CPMUnknown<ITestItemNote> {
public:
    explicit TestItemNote(IPMUnknown* boss) : CPMUnknown<ITestItemNote>(boss) {}
    int32 GetValue() const override { return fValue; }
    UID GetPartner() const override { return fPartner; }
    void Set(int32 value, UID partner) override
    {
        // Announces the change before the fields are touched, while the old values are still in
        // place.
        PreDirty();
        fValue = value;
        fPartner = partner;
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fValue);
        // Sent as a reference and not as a plain number, so that an import can point it at the
        // partner's copy.
        stream->XferReference(fPartner);
    }

private:
    int32 fValue = 0;
    UID fPartner;
};

const PlugInResources& EpsilonResources()
{
    static const PlugInResources resources{
        kEpsilonPluginID, "epsilon", {}, {{kSplineItemBoss, {{IID_ITESTITEMNOTE, kTestItemNoteImpl}}}}, {}, {},
    };
    return resources;
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TestItemNote, kTestItemNoteImpl)

PlugIn* EpsilonPlugIn()
{
    static PlugIn plugIn(&EpsilonResources, &PlugInFactoryList);
    return &plugIn;
}
