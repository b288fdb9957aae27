#pragma once
// The demo's saved views and its combined source after a restart.

#include "base/PMString.h"
#include "base/UID.h"

#include <ostream>

// Saves `view` as the preset "Over 20", lists the project's presets and loads the preset onto
// a new view, printing what that view then shows.
bool ShowViewPresets(const PMString& projectName, const UIDRef& view, std::ostream& out);
// The combined source "CatalogueStock" opened again after a restart, from its snapshot alone:
// its source records and its rows.
bool ShowCombinedStockReopened(std::ostream& out);
