#pragma once
// The library an object library panel shows (on the panel's library list, IID 0x8601): the
// library's assets are the list's entries, in adding order. Adding page items through the
// panel stores them as one asset; a library locked against changes refuses with the
// host's alert.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ILibrary;

class ILibraryPanelData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYPANELDATA;

    // The library shown (borrowed; the panel holds it), or null.
    virtual ILibrary* GetLibrary() const = 0;
    // Shows `library` (null: none): its assets' names as the entries, nothing selected.
    virtual void SetLibrary(ILibrary* library) = 0;
    // Stores the page items (their snippet) as one new asset named `name` and lists it.
    // A locked library refuses: an error alert names it and kLibraryLockedError comes back,
    // the library unchanged. kFailure without a library or items, or when the items cannot
    // be written as a snippet.
    virtual ErrorCode AddItems(const UIDList& items, const PMString& name) = 0;
};
