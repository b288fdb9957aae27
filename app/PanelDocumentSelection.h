#pragma once
// The panel job's --document and --select: a document in front that places every catalogue
// product's price after its SKU, one placed field selected in it while the panel is open,
// and the texts the panel's table outlines for that selection.

#include "base/UID.h"

#include <iosfwd>
#include <string>

class IControlView;

struct PanelDocumentOptions {
    bool fDocument = false;  // a document in front while the panel is open
    std::string fSelect;     // "KEY.FIELD": that placed field selected in the document
    // A second page, empty, and on the first three frames below the prices placing the first
    // product's Name, Price and Category, one a frame (for the rules panel's lines).
    bool fRuleFrames = false;
};

// The document made for the panel, and its one story; null references without fDocument.
struct PanelFrontDocument {
    UIDRef fDocument;
    UIDRef fStory;
};

// With fDocument: builds the document and puts it in front, before the user script's lines
// run, so that they find it there. False (with the reason printed) when it cannot be built.
bool MakePanelFrontDocument(const PanelDocumentOptions& options, PanelFrontDocument& made, std::ostream& out);
// With fSelect: selects the field in the document made and prints the texts the open
// panel's `table` outlines, then what it outlines once the caret stands elsewhere. False
// (with the reason printed) when a step fails.
bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, const PanelFrontDocument& made,
                                  IControlView* table, std::ostream& out);
