#pragma once
// The three settings the user interface reads once per session at start-up, from section
// "Tabrova" of the scoped settings. Until then, and where a key is absent, they keep their
// load-time values: false, empty, false.

#include "base/PMString.h"

namespace TBUISettings {

bool16 IsPrintFieldMarkers();
const PMString& GetImageFrameLabel();
bool16 IsMixedPlacedGroupError();

// Reads the three from the session workspace's settings; nothing without them.
void Read();

}  // namespace TBUISettings
