#pragma once

// The plug-ins' name for the host's loader of a system library at its first call
// (base/LoadedLibrary.h): one loader for both sides.

#include "base/LoadedLibrary.h"

using TBLoadedLibrary = LoadedLibrary;
