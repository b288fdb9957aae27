// The model plug-in's registration lists: every REGISTER_IMPLEMENTATION in the plug-in
// pushes its record here during static initialisation.

#include "objectmodel/ForeignFactory.h"

DEFINE_PLUGIN_FACTORY_LIST()

// The records kept under the other vendor's catalogue plug-in's IDs, for its documents' data.
DEFINE_FOREIGN_FACTORY_LIST()
