#pragma once
// A "Catalogue" panel over the example's catalogue, made by command as the user interface
// makes one: its rows printed, two prices placed at carets from the panel's selection, a
// price changed by a synchronisation brought into the document from the panel and undone in
// one step, an edit in the document written back into its record, and a second panel locked
// to the rows it kept. Both panels stay open across the next restart.

#include <iosfwd>

// False (with the reason printed) when a step fails.
bool ShowCataloguePanel(std::ostream& out);
// After a restart: both panels are listed again, the second still locked without TB-400;
// then they are closed.
bool ShowCataloguePanelsAfterRestart(std::ostream& out);
