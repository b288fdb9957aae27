#pragma once
// The scrap suite of a selection (on its abstract selection boss): copying what is
// selected to the clipboard, pasting the clipboard over it and clearing it. Each test
// answers whether its operation would do anything now; each operation is one undo step
// in the selection's document, and fails (kFailure, nothing changed) where its test
// answers false.

#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class IScrapSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRAPSUITE;

    // A range of text or table cells is selected.
    virtual bool16 CanCopy() const = 0;
    // The text (with the tables anchored in it) or the cells go to the clipboard.
    virtual ErrorCode Copy() = 0;
    // The clipboard holds text or cells and text is selected (a caret or a range).
    virtual bool16 CanPaste() const = 0;
    // The selected range is replaced by the clipboard's text, its tables keeping their
    // cells (cells pasted as a table of their own); the caret follows what was pasted.
    virtual ErrorCode Paste() = 0;
    // A range of text or page items is selected.
    virtual bool16 CanClear() const = 0;
    // The selected text or page items are deleted.
    virtual ErrorCode Clear() = 0;
};
