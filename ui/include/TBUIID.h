#pragma once
// IDs of the user-interface plug-in, by kind. Its numbers carry the prefixes 0x8cc and
// 0x146c; one number may name an implementation here and an interface or class there.

#include "objectmodel/IDs.h"

constexpr PluginID kTBUIPluginID{0x8cc00};  // the user-interface plug-in

constexpr PMIID IID_ITBUIINTERFACECOLORS{0x8cc1c};  // the interface colour palette, on the session
constexpr PMIID IID_ITBUITABLECONTROLLER{0x8cc0a};  // the user-interface half of a table control, on its boss

// Implementations.
constexpr ImplementationID kTBUICombinedDataProviderImpl{
    0x191653};  // ITBUIDataProvider of combined data sources (number of our choosing)
