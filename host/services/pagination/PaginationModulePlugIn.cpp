// The pagination module stand-in's plug-in library: its entry point only.

#include "PaginationModuleStandIn.h"

#include "objectmodel/PlugIn.h"

extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn()
{
    return PaginationModuleStandIn::GetPlugIn();
}
