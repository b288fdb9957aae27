#pragma once
// The book panel (utility boss): a panel holding a book list, the widget that shows one open
// book's chapters (its entries) and names the book by its file (IFileData, 0xe03). The user
// selects chapters in the list; the plug-ins' book panel actions read which from any widget
// of the panel, the panel or its menu's widget.

#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IBook;
class IControlView;

class IBookPanelUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOKPANELUTILS;

    // The book list of the panel `widget` is in (borrowed): the first one in the widget's
    // tree or in that of the nearest widget holding it that has one; null when none has.
    virtual IControlView* FindBookList(const IPMUnknown* widget) const = 0;
    // The positions (0: the book's first chapter) of the chapters selected in that book
    // list, ascending; empty when nothing is selected or there is no book list.
    virtual K2Vector<int32> GetSelectedDocuments(const IPMUnknown* widget) const = 0;
    // The open book that book list shows (borrowed), or null.
    virtual IBook* GetPanelBook(const IPMUnknown* widget) const = 0;

    // Shows `book` in `bookList` (null: none): its file, its chapters' names as entries,
    // nothing selected.
    virtual void ShowBook(IControlView* bookList, IBook* book) = 0;
    // Selects the chapters at `positions` alone (others dropped, each once), as a click
    // would; told on IID_ISTRINGLISTCONTROLDATA with kListSelectionChangedMessage.
    virtual void SelectDocuments(IControlView* bookList, const K2Vector<int32>& positions) = 0;
};
