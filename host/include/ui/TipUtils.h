#pragma once
// Where the user sees tool tips.

#include "base/PMPoint.h"
#include "base/PMString.h"

class TipUtils {
public:
    // The tip the user sees with the mouse at `global`: from the widget under it, or the
    // nearest widget holding it that has a tip. Empty when there is none, and under a
    // modal dialog (outside the front modal dialog).
    static PMString GetTipTextAt(const PMPoint& global);
};
