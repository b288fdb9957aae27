#pragma once
// What a new document starts with. Pages are laid side by side on their spread; every
// page gets the same size and margins; the document has one layer.

#include "base/PMReal.h"
#include "base/PMString.h"

struct NewDocumentSettings {
    int32 fPageCount = 1;
    int32 fPagesPerSpread = 1;
    PMReal fPageWidth = 612.0;  // US Letter, in points
    PMReal fPageHeight = 792.0;
    PMReal fMarginLeft = 36.0;
    PMReal fMarginTop = 36.0;
    PMReal fMarginRight = 36.0;
    PMReal fMarginBottom = 36.0;
    PMString fLayerName = PMString("Layer 1", PMString::kDontTranslateDuringCall);
    // Empty: "Untitled-n", n counting the documents made in this session.
    PMString fName;
};
