#pragma once
// A book: the root of the book's database. Plug-ins keep their own per-book settings as
// add-ins on kBookBoss. Setters journal, so edits inside a command undo.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBook : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOK;

    // The book file's name without its extension.
    virtual PMString GetBookTitleName() const = 0;
    virtual IDFile GetBookFileSpec() const = 0;
    // Whether chapters the host converted from an older version on opening are saved over
    // their own files without asking.
    virtual bool16 GetAutoConvert() const = 0;
    virtual void SetAutoConvert(bool16 convert) = 0;
    // The chapter whose styles and rules the others follow (kInvalidUID: the first chapter).
    virtual UID GetMasterDocument() const = 0;
    virtual void SetMasterDocument(UID content) = 0;
};
