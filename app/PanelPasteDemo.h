#pragma once
// Pasting into a catalogue panel: a two-row table copied to the host clipboard is pasted over
// two products' Price, both changes are printed, and a document update from the panel shows
// them where the prices are placed. The prices go back afterwards.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowPanelPaste(std::ostream& out);
