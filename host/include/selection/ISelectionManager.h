#pragma once
// What one view has selected: nothing, page items (in the order they were selected), a
// caret or range of text in a story, or table cells. Each open document has one view and
// so one selection; the application has one more for when no document is open, which
// never selects anything. The active selection is the front document's (ISelectionUtils).
//
// A selection is not part of the document: selecting makes no undo step and leaves the
// document unmodified. Edits keep it on what it shows, undo and redo included: text
// inserted before or at a position moves it, a deleted selected range becomes a caret at
// its start, deleted page items leave it, deleted rows and columns leave the area of
// cells, and what comes back by undoing comes back into it. Every change of a selection
// is told once, on the session's subject (IID_IACTIVECONTEXT, kSelectionChangedMessage):
// at once when set through here, at the end of the edit (command, sequence, undo, redo)
// when an edit moved it.

#include "base/GridArea.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class IDataBase;

class ISelectionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONMANAGER;

    enum eSelectionKind : int32 {
        kNothingSelected = 0,
        kLayoutSelection = 1,  // page items
        kTextSelection = 2,    // a caret or range in a story; in a table cell also the cell
        kTableSelection = 3,   // table cells
    };

    // The document's database; null for the application's selection.
    virtual IDataBase* GetDataBase() const = 0;
    virtual eSelectionKind GetSelectionKind() const = 0;

    // Page items, in selection order; empty unless a layout selection.
    virtual UIDList GetSelectedItems() const = 0;
    // The story and range of a text selection; UIDRef::gNull and an empty range otherwise.
    virtual UIDRef GetStory() const = 0;
    virtual RangeData GetTextRange() const = 0;
    // The table and cells of a table selection, or the cell holding a text selection's
    // start; UIDRef::gNull and an empty area otherwise.
    virtual UIDRef GetTable() const = 0;
    virtual GridArea GetCells() const = 0;

    // Each answers false and changes nothing when what it is given does not belong to this
    // view's document (or there is none): items that are not page items, a story or table
    // that does not exist, a range outside the story, an area outside the table. Selecting
    // what is selected already changes nothing and tells nothing.
    virtual bool16 SelectItems(const UIDList& items) = 0;
    virtual bool16 SelectText(const UIDRef& story, const RangeData& range) = 0;
    virtual bool16 SelectCells(const UIDRef& table, const GridArea& cells) = 0;
    virtual void Deselect() = 0;
};
