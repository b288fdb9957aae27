#pragma once
// A "Catalogue" panel over the example's catalogue, made by command as the user interface
// makes one: its rows printed, two prices placed at carets from the panel's selection, a
// changed price brought into the document from the panel and undone in one step, an edit in
// the document written back into its record, and a second panel locked to the rows it kept.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowCataloguePanel(std::ostream& out);
