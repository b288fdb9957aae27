#pragma once
// Which cursor the user sees.

#include "base/PMPoint.h"
#include "ui/CursorSpec.h"

class CursorUtils {
public:
    // The cursor for the mouse at `global`: from the widget under it, or the nearest one
    // holding it that has a provider, else the default; set on the session's manager.
    static CursorSpec UpdateCursorAt(const PMPoint& global, uint32 modifiers = 0);
};
