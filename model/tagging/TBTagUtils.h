#pragma once
// Questions about the field state of page items, asked by the utility service.

#include "base/BaseTypes.h"

class IHierarchy;
class ITextModel;

class TBTagUtils {
public:
    // True when the item or anything below it is a tagged page item, or a text frame whose
    // story holds a field marker of a specified kind. False for nil.
    static bool16 HasAnyTaggedContent(IHierarchy* item);
    // True when the story holds a field-marker character of a specified kind anywhere.
    static bool16 StoryHasFieldMarker(ITextModel* story);
};
