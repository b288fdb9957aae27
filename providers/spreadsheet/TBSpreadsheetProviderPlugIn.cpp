// The spreadsheet provider's plug-in library: its entry point only.

#include "TBSpreadsheetProvider.h"

#include "objectmodel/PlugIn.h"

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return TBSpreadsheetProviderPlugIn();
}
