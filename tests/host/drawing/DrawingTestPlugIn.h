#pragma once
// The plug-in the drawing tests stand on: two icons, one a PNG and one bytes that are not,
// and an observer that notes what it hears.

#include "objectmodel/IDs.h"

#include <string>
#include <vector>

class PlugIn;

constexpr PluginID kDrawingTestPluginID{0x76000};
constexpr RsrcID kMarkerIconRsrc{100};  // Marker24x16.png
constexpr RsrcID kBrokenIconRsrc{101};  // NotAPicture.png

constexpr ClassID kNotingObserverBoss{0x76001};  // IObserver: notes each change it hears

PlugIn* DrawingTestPlugIn();
// What observers of kNotingObserverBoss heard: "message protocol", hexadecimal.
std::vector<std::string>& HeardChanges();
