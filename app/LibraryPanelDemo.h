#pragma once
// The panel job's --library: a library file shown in the host's object library panel, whose
// flyout the user's script opens ("panel Library: flyout") to mark it as a catalogue library.

#include <filesystem>
#include <iosfwd>

// Opens (or, when the file is missing, makes) the library and shows it in the library panel;
// with `locked` a copy of it in the workspace is shown, locked against changes, so that the
// file named stays as it is. False, with the reason printed, when a step fails.
bool ShowLibraryPanel(const std::filesystem::path& file, bool locked, std::ostream& out);
// The shown library's name and whether it carries the catalogue-library mark.
void PrintLibraryPanel(std::ostream& out);
