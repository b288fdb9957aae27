#pragma once
// The catalogue's data source panel as the user sees it: the panel is opened for a view of
// the catalogue, its table drawn, and the texts of the rows it drew read back from the draw.

#include "Jobs.h"
#include "PanelDocumentSelection.h"
#include "base/PMString.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>

// Prints the header's titles and up to `rows` drawn rows from row `first` down, and with a
// `picture` file writes the panel's picture there; false (with the reason printed) when a
// step fails.
bool ShowDataSourcePanel(std::int32_t first, std::int32_t rows, std::ostream& out,
                         const std::filesystem::path& picture = {}, const PanelDocumentOptions& document = {});
// The same panel with the field `fieldName` of the record `key` opened under its row: the
// texts drawn over its component rows, row by row; the field is closed again afterwards.
bool ShowOpenedField(const PMString& key, const PMString& fieldName, std::ostream& out);
// The panel job: the example's catalogue made in the sandbox's workspace, its panel opened
// and scrolled to `first`, every drawn row printed.
int RunPanelJob(const std::filesystem::path& example, std::int32_t first, const JobOptions& options,
                const PictureOptions& pictures, std::ostream& out, const PanelDocumentOptions& document = {});
