#pragma once
// Whether a newer build of the system exists for the host release and platform in use: the
// maker's version file is fetched, its entries for this host compared with the plug-in's
// own version, and the user told the result (and offered the download address of a newer
// build). Nothing is changed; every failure ends in one alert saying the check could not
// be made.

#include "base/PMString.h"

namespace TBUIUpdateCheck {

// The server of the build's own setting (https by default).
bool16 CheckForUpdates();
// `server` is the scheme and host the version file is fetched from ("https://host"); a
// download address on another scheme or host is not offered. True when an entry for this
// host release and platform was found and reported.
bool16 CheckForUpdates(const PMString& server);

}  // namespace TBUIUpdateCheck
