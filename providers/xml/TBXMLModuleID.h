#pragma once
// The numbers of the XML module plug-in.

#include "objectmodel/IDs.h"

constexpr PluginID kTBXMLModulePluginID{0x8D000};      // the XML module plug-in
constexpr ImplementationID kTBXMLModuleImpl{0x8D001};  // ITBXPathUtils over libxml2 and libxslt, on the utility boss
