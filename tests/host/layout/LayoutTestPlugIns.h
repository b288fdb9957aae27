#pragma once
// Two static test plug-ins for the layout tests. "alpha" brings a responder that logs
// every document signal it hears ("<signal> <document name>"); both log their FixUpData
// calls ("<plug-in> fixup <document name>") to TestLog(). Alpha also has a document-list
// observer class.

#include "objectmodel/IDs.h"

#include <string>
#include <vector>

class PlugIn;

std::vector<std::string>& TestLog();
PlugIn* AlphaPlugIn();
PlugIn* BetaPlugIn();

constexpr PluginID kAlphaPluginID{0x7C00};
constexpr PluginID kBetaPluginID{0x7D00};
// An observer (alpha) logging "list <added|removed|front> <document name>".
constexpr ClassID kListObserverBoss{0x7C02};
