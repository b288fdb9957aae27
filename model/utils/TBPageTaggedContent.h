#pragma once
// Whether a page of a document shows field content.

#include "base/BaseTypes.h"

class UIDRef;

class TBPageTaggedContent {
public:
    // True when an item owned by the document page at `pageIndex` (pasteboard items and
    // the pages themselves excluded) is tagged or holds tagged content. False for a page
    // index out of range and for a document without pages.
    static bool16 PageHasTaggedContent(const UIDRef& document, int32 pageIndex);
};
