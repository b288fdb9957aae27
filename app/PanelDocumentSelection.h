#pragma once
// The panel job's --document and --select: a saved document opened in front, one placed field
// selected in it while the panel is open, and the texts the panel's table outlines for that
// selection.

#include "base/PMString.h"
#include "base/UID.h"

#include <filesystem>
#include <iosfwd>
#include <string>

class IControlView;

struct PanelDocumentOptions {
    std::filesystem::path fFile;  // --document: a saved document opened in front
    std::string fSelect;          // "KEY.FIELD": that placed field selected in the document
};

// Whether the options put a document in front.
inline bool HasFrontDocument(const PanelDocumentOptions& options)
{
    return !options.fFile.empty();
}

// The document in front for the panel, and its first story; null references without one.
struct PanelFrontDocument {
    UIDRef fDocument;
    UIDRef fStory;
};

// Opens the document fFile and puts it in front before the user script's lines run, so that
// they find it there. False (with the reason printed) when it cannot be opened.
bool MakePanelFrontDocument(const PanelDocumentOptions& options, PanelFrontDocument& made, std::ostream& out);
// With fSelect: selects the field of the data source's record in the document in front and prints the texts the open
// panel's `table` outlines, then what it outlines once the caret stands elsewhere. False
// (with the reason printed) when a step fails.
bool ShowDocumentSelectionInPanel(const PanelDocumentOptions& options, const PanelFrontDocument& made,
                                  const PMString& dataSource, IControlView* table, std::ostream& out);
