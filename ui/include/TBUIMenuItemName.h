#pragma once
// A name the user gave (a saved subset, a preset) as the text of its menu item. A menu takes
// an item named "-" for a separator: such a name gets a zero-width space after it, so that
// it shows as typed and stays an item that can be chosen.

#include "base/PMString.h"

inline PMString TBUIMenuItemName(const PMString& name)
{
    PMString text(name);
    if (text.Units() == u"-") text.Units() += u'\u200B';
    text.SetTranslatable(kFalse);
    return text;
}
