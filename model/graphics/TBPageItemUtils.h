#pragma once
// Small operations on page items: the depth of an item's first page, showing and hiding,
// the outermost enclosing group, and ungrouping with the items it releases.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/UID.h"

class PMString;

class TBPageItemUtils {
public:
    // The height of the first page of the item's spread; 0 when it cannot be found.
    static PMReal GetPageDepthForSpline(const UIDRef& item);
    // Shows a hidden item, hides a visible one; an item already so is left without a command.
    static void ShowHide(const UIDRef& item, bool16 show);
    // `item` becomes the outermost group of the unbroken chain of groups above it.
    static void GetOutermostGroup(UIDRef& item);
    // Dissolves the group; `released`, when given, receives its members in child order
    // (1 and nothing done when the group has no hierarchy). The command's result; `error`
    // then says why it failed.
    static ErrorCode DoUngroup(const UIDRef& group, UIDList* released, PMString* error);
};
