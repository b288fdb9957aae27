#pragma once
// The panel job's --document and --select: a document in front that places every catalogue
// product's price after its SKU, one placed field selected in it while the panel is open,
// and the texts the panel's table outlines for that selection.

#include <iosfwd>
#include <string>

class IControlView;

struct PanelDocumentOptions {
    bool fDocument = false;  // a document in front while the panel is open
    std::string fSelect;     // "KEY.FIELD": that placed field selected in the document
};

// With fDocument: builds the document and, with fSelect, selects the field and prints the
// texts the open panel's `table` outlines, then what it outlines once the caret stands
// elsewhere. False (with the reason printed) when a step fails.
bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, IControlView* table, std::ostream& out);
