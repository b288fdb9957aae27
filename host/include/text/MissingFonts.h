#pragma once
// The font families a document's text is set in that the machine lacks, each with the family
// it is drawn in instead (fontconfig's stand-in, or the family of text naming none). A run
// tells of each once per document, as a warning alert naming the family, the document and the
// stand-in, when the document is drawn (pictures, PDF) or saved: families a document only
// lists (its styles', the plug-ins' markup's) without text set in them are not told.

#include "base/UID.h"

#include <string>
#include <vector>

namespace MissingFonts {

struct Family {
    std::string fName;     // as the document names it
    std::string fStandIn;  // what its text is drawn in
};

// In the order the text first uses them.
std::vector<Family> Find(const UIDRef& document);
// Warns of each family Find answers that this run has not told of for the document yet.
void Tell(const UIDRef& document);

}  // namespace MissingFonts
