#pragma once
// A library file the panel job's --document names, shown in the host's object library panel as
// the host opens a library, whose flyout the user's script opens ("panel Library: flyout") to
// mark it as a catalogue library.

#include <filesystem>
#include <iosfwd>

// Whether the file is a library by its name, as the host's file chooser tells them ("indl").
bool IsLibraryFile(const std::filesystem::path& file);
// Opens the library and shows it in the library panel, locked when its file cannot be written.
// False, with the reason printed, when a step fails.
bool ShowLibraryPanel(const std::filesystem::path& file, std::ostream& out);
// The shown library's name and whether it carries the catalogue-library mark.
void PrintLibraryPanel(std::ostream& out);
