#pragma once
// An edit box of several lines (kMultilineEditBoxWidgetBoss). Its text is split into lines
// at its line breaks ("\n", "\r" or "\r\n"); the box shows as many lines as its frame's
// height holds in the standard interface font, from the first visible line on, and
// scrolls so that the caret stays in view as the user types. Return types a line break
// ("\n") instead of pressing the dialog's default button; Enter still presses it.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IMultilineEditBox : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMULTILINEEDITBOX;

    // At least 1: an empty text is one empty line.
    virtual int32 GetLineCount() const = 0;
    // The line that holds the character position (a position on a line break is on the
    // line the break ends).
    virtual int32 GetLineOfPosition(int32 position) const = 0;
    // The position of the first character of the line, and of its end (before its break).
    virtual int32 GetLineStart(int32 line) const = 0;
    virtual int32 GetLineEnd(int32 line) const = 0;
    // How many lines the frame shows at once, at least 1.
    virtual int32 GetVisibleLineCount() const = 0;
    // The first line shown. Scrolling keeps it between 0 and the first line of the last
    // page, so that the box never shows empty space below a text that fills it.
    virtual int32 GetFirstVisibleLine() const = 0;
    virtual void ScrollToLine(int32 first) = 0;
    // Scrolls as little as needed for the line of the selection's end to be shown.
    virtual void ScrollSelectionIntoView() = 0;
    // Replaces the selection by `text` (at the caret when nothing is selected), tells the
    // change as typing does, and selects what was inserted (`selectInserted`) or leaves
    // the caret after it.
    virtual void InsertText(const PMString& text, bool16 selectInserted = kTrue) = 0;
};
