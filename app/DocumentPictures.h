#pragma once
// Pictures of documents on request: a PNG per spread, and PDF files written through the
// host's PDF export command. Each prints what it wrote, one warning line per item that could
// not be drawn (shown as a placeholder), and the reason when nothing could be written.

#include "base/UID.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

// False when a picture could not be written; items drawn as placeholders do not fail it.
// `pixelsPerPoint` sets their size (twice the screen's unless given).
bool WriteSpreadPictures(const UIDRef& document, const std::filesystem::path& folder, std::ostream& out,
                         double pixelsPerPoint = 2.0);
// The document through the host's PDF export command (its default settings).
bool ExportDocumentPDF(const UIDRef& document, const std::filesystem::path& file, std::ostream& out);
