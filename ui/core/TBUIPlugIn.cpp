// The user-interface plug-in's entry: its single plug-in object and the library's only
// export. Registration is the host base's walk over this library's records.

#include "TBUIResources.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/PlugIn.h"

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

class TBPlugIn final : public PlugIn {
public:
    TBPlugIn() : PlugIn(&TBUIResources, &PlugInFactoryList) {}
    // Documents are inspected by the model plug-in's object; nothing to do here.
    void FixUpData(IDocument*) override {}
};

TBPlugIn gPlugIn;

}  // namespace

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return &gPlugIn;
}
