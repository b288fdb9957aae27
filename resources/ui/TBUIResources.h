#pragma once
// The user-interface plug-in's declared resources, handed to the host at registration.

#include "objectmodel/Resources.h"

const PlugInResources& TBUIResources();
// The English string table, one of the resources.
const StringTable& TBUIEnglishStrings();
