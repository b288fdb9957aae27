// The XML module's plug-in library: its entry point only.

#include "TBXMLModule.h"

#include "objectmodel/PlugIn.h"

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return TBXMLModulePlugIn();
}
