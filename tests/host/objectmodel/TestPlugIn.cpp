// A tiny plug-in library for the loader tests: one implementation (the probe), one class
// carrying it, and the probe added to the utility boss. Built once per base number; with
// TZ_TEST_NO_ENTRY it is an ordinary library without GetPlugIn.

#include "TestPlugInProbe.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

namespace {

constexpr uint32 kBase = TZ_TEST_BASE;
constexpr ImplementationID kProbeImpl{kBase + 1};
constexpr ClassID kProbeClass{kBase + 2};

int32 gGetPlugInCalls = 0;

class TestProbe : public CPMUnknown<ITestPlugInProbe> {
public:
    explicit TestProbe(IPMUnknown* boss) : CPMUnknown<ITestPlugInProbe>(boss) {}
    int32 GetPlugInCalls() const override { return gGetPlugInCalls; }
    int32 GetBase() const override { return static_cast<int32>(kBase); }
};

}  // namespace

DEFINE_PLUGIN_FACTORY_LIST()
REGISTER_IMPLEMENTATION(TestProbe, kProbeImpl)

#ifndef TZ_TEST_NO_ENTRY
namespace {

const PlugInResources& TestResources()
{
    static const PlugInResources resources{
        PluginID{kBase},
        "Test plug-in " + std::to_string(kBase),
        {ClassDeclaration{kProbeClass, kInvalidClass, {{ProbeIID(kBase), kProbeImpl}}}},
        {AddInDeclaration{kUtilsBoss, {{ProbeIID(kBase), kProbeImpl}}}},
        {},
        {},
    };
    return resources;
}

class TestPlugIn : public PlugIn {
public:
    TestPlugIn() : PlugIn(&TestResources, &PlugInFactoryList) {}
};

TestPlugIn gPlugIn;

}  // namespace

extern "C" PlugIn* GetPlugIn()
{
    ++gGetPlugInCalls;
    return &gPlugIn;
}
#endif
