#include "TBPlugIn.h"

#include "ITBDebugUtils.h"
#include "ITBTextUtils.h"
#include "TBResources.h"
#include "base/PMString.h"
#include "objectmodel/ForeignFactory.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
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
    Utils<ITBTextUtils> text;
    if (!text) {
        // Without the text utilities the markers cannot be looked for: said in the log rather
        // than warned about on a guess.
        Utils<ITBDebugUtils> log;
        if (log) log->SuperLog(ITBDebugUtils::kLogError, "Documents edited without the plug-in: no text utilities\n");
        return;
    }
    if (text->DocumentContainsTags(document) != kTrue) return;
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
