#pragma once
// The open books of the application (on kAppBoss). Each open book is a database the
// manager owns; the IBook answered is borrowed and stays valid until the book closes.

#include "base/IDFile.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBook;

class IBookManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOKMANAGER;

    virtual int32 GetBookCount() const = 0;
    virtual IBook* GetNthBook(int32 index) const = 0;
    // The open book of that file, or null.
    virtual IBook* FindBook(const IDFile& file) const = 0;
    // A new empty book that is saved to `file` at once; null when the file cannot be written
    // or a book of that file is open.
    virtual IBook* NewBook(const IDFile& file) = 0;
    // The book of that file, opened when it is not open yet; null with `error` set.
    virtual IBook* OpenBook(const IDFile& file, ErrorCode* error = nullptr) = 0;
    virtual ErrorCode SaveBook(IBook* book) = 0;
    // Unsaved changes are dropped; the chapters' documents stay as they are.
    virtual ErrorCode CloseBook(IBook* book) = 0;
    // Closes every book (the session ends).
    virtual void CloseAll() = 0;
};
