#pragma once
// One chapter document opened to reach a hyperlink destination in another chapter of a
// book, with the book it belongs to (a reference held) and whether a destination was made
// in it, which is what gives it something to save.

#include "base/IDFile.h"
#include "base/UID.h"
#include "links/IBook.h"

class IDFileUIDRefPair {
public:
    IDFileUIDRefPair(const IDFile& file, const UIDRef& document, IBook* book)
        : fFile(file), fDocument(document), fBook(book)
    {
        if (fBook) fBook->AddRef();
    }
    IDFileUIDRefPair(const IDFileUIDRefPair& other)
        : fFile(other.fFile), fDocument(other.fDocument), fBook(other.fBook), fGivenDestination(other.fGivenDestination)
    {
        if (fBook) fBook->AddRef();
    }
    IDFileUIDRefPair& operator=(const IDFileUIDRefPair& other)
    {
        if (other.fBook) other.fBook->AddRef();
        if (fBook) fBook->Release();
        fFile = other.fFile;
        fDocument = other.fDocument;
        fBook = other.fBook;
        fGivenDestination = other.fGivenDestination;
        return *this;
    }
    ~IDFileUIDRefPair()
    {
        if (fBook) fBook->Release();
    }

    IDFile fFile;
    UIDRef fDocument;
    IBook* fBook = nullptr;
    bool16 fGivenDestination = kFalse;
};
