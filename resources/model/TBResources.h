#pragma once
// The model plug-in's declared resources, handed to the host when the plug-in registers.

#include "objectmodel/Resources.h"

// English texts of the plug-in's string keys ("0x53500k..."), with "~1".."~4" where a key
// takes parameters.
const StringTable& TBEnglishStrings();

// Error code to string key, resource 650: what the host's error strings show for the
// plug-in's codes (the global error code, error alerts).
const ErrorStringTable& TBErrorStringTable();

// Everything the plug-in declares: its boss classes and add-ins, strings and error table.
const PlugInResources& TBResources();
