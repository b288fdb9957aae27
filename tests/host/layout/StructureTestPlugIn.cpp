// The probe plug-in: a delete clean-up on spline items that does what the test scripted.

#include "StructureTestFixture.h"

#include "layout/IDeleteCleanup.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr PluginID kProbePluginID{0x7E00};
constexpr ImplementationID kProbeDeleteCleanupImpl{0x7E01};

class ProbeDeleteCleanup : public CPMUnknown<IDeleteCleanup> {
public:
    explicit ProbeDeleteCleanup(IPMUnknown* boss) : CPMUnknown<IDeleteCleanup>(boss) {}

    ICommand* GetPreDeleteCommand(ICommand*, IScrapItem*) override { return Ask("pre", TheCleanupScript().fPre); }
    ICommand* GetPostDeleteCommand(ICommand*) override { return Ask("post", TheCleanupScript().fPost); }

private:
    ICommand* Ask(const char* when, const std::function<ICommand*(const UIDRef&)>& script)
    {
        TheCleanupScript().fLog.push_back(std::string(when) + " " + std::to_string(::GetUID(this).Get()));
        return script ? script(::GetUIDRef(this)) : nullptr;
    }
};

const PlugInResources& ProbeResources()
{
    static const PlugInResources resources{
        kProbePluginID, "probe", {}, {{kSplineItemBoss, {{IID_IDELETECLEANUP, kProbeDeleteCleanupImpl}}}}, {}, {}};
    return resources;
}

}  // namespace

REGISTER_IMPLEMENTATION(ProbeDeleteCleanup, kProbeDeleteCleanupImpl)

CleanupScript& TheCleanupScript()
{
    static CleanupScript script;
    return script;
}

PlugIn* ProbePlugIn()
{
    static PlugIn plugIn(&ProbeResources, &PlugInFactoryList);
    return &plugIn;
}
