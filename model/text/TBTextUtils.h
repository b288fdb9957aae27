#pragma once
// Walks over stories. Only what the plug-in's document check needs is here so far; the
// rest of the text utilities arrive with their own subsystem.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDocument;

class TBTextUtils {
public:
    // True when the story's first marker character carries field-marker data of a
    // specified kind.
    static bool16 StoryContainsTags(const UIDRef& story);
    // True at the first story of the document's story list that holds a field marker;
    // false for none, for a nil document and for a document without a story list.
    static bool16 DocumentContainsTags(IDocument* document);
};
