// The model plug-in's registration list: every REGISTER_IMPLEMENTATION in the plug-in
// pushes its record here during static initialisation.

#include "objectmodel/InterfaceFactory.h"

DEFINE_PLUGIN_FACTORY_LIST()
