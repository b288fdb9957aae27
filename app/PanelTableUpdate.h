#pragma once
// The panel job's --update (with --document): the example's sizes table placed in the front
// document before the user's script, the document updated from the data before and after the
// script's lines, and its tables printed each time with their labels, options and widths.

#include "PanelDocumentSelection.h"

#include "base/UID.h"

#include <filesystem>
#include <iosfwd>
#include <string>

// The sizes table placed at the end of the document's story, the document updated once and its
// tables printed; false (with the reason printed) when a step fails. `table` receives the table
// and `dump` what was printed of it.
bool PlaceUpdatedSizesTable(const std::filesystem::path& example, const PanelFrontDocument& front, UIDRef& table,
                            std::string& dump, std::ostream& out);
// The document updated again and its tables printed, with whether they came out as `before`.
bool PrintUpdatedTables(const PanelFrontDocument& front, const UIDRef& table, const std::string& before,
                        std::ostream& out);
