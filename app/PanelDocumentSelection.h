#pragma once
// The panel job's --document and --select: a saved document opened in front, one placed field
// selected in it while the panel is open, and the texts the panel's table outlines for that
// selection. --showcase-document puts in front instead the document the built-in showcases of
// the rules panel and the table update work on, which no example makes yet: every catalogue
// product's price placed after its SKU.

#include "base/PMString.h"
#include "base/UID.h"

#include <filesystem>
#include <iosfwd>
#include <string>

class IControlView;

struct PanelDocumentOptions {
    std::filesystem::path fFile;  // --document: a saved document opened in front
    bool fShowcase = false;       // --showcase-document: the built-in showcases' document in front
    std::string fSelect;          // "KEY.FIELD": that placed field selected in the document
    // A second page, empty, and on the first three frames below the prices placing the first
    // product's Name, Price and Category, one a frame (for the rules panel's lines).
    bool fRuleFrames = false;
};

// Whether the options put a document in front.
inline bool HasFrontDocument(const PanelDocumentOptions& options)
{
    return options.fShowcase || !options.fFile.empty();
}

// The document in front for the panel, and its first story; null references without one.
struct PanelFrontDocument {
    UIDRef fDocument;
    UIDRef fStory;
};

// Opens the document fFile, or builds the showcases' document, and puts it in front before
// the user script's lines run, so that they find it there. False (with the reason printed)
// when it cannot be opened or built.
bool MakePanelFrontDocument(const PanelDocumentOptions& options, PanelFrontDocument& made, std::ostream& out);
// With fSelect: selects the field of the data source's record in the document in front and prints the texts the open
// panel's `table` outlines, then what it outlines once the caret stands elsewhere. False
// (with the reason printed) when a step fails.
bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, const PanelFrontDocument& made,
                                  const PMString& dataSource, IControlView* table, std::ostream& out);
