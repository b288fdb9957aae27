#pragma once
// Making ports.

#include "base/BaseTypes.h"

class IGraphicsPort;

namespace DrawingUtils {
// A new recording port (one reference for the caller), or null when the class is not
// registered.
IGraphicsPort* NewRecordingPort();
}  // namespace DrawingUtils
