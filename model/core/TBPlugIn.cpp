#include "TBPlugIn.h"

#include "TBResources.h"
#include "TBTextUtils.h"
#include "base/PMString.h"
#include "objectmodel/ForeignFactory.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

namespace {

TBPlugIn gPlugIn;

}  // namespace

TBPlugIn::TBPlugIn() : PlugIn(&TBResources, &PlugInFactoryList, &ForeignFactoryList)
{
    DontDeadStrip();
}

TBPlugIn::~TBPlugIn() = default;

void TBPlugIn::FixUpData(IDocument* document)
{
    if (TBTextUtils::DocumentContainsTags(document) != kTrue) return;
    CAlert::WarningAlert(PMString("0x53500kTBEditedWithoutPlugin"));
}

// The plug-in is linked from object libraries, never from static archives, so no record
// can be dropped by the linker; walking the list keeps the guarantee visible in one
// place and lets a test count what the library registers.
int32 DontDeadStrip()
{
    int32 count = 0;
    for (const InterfaceFactory* record = PlugInFactoryList(); record; record = record->fNext) ++count;
    return count;
}

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return &gPlugIn;
}
