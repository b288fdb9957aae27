#pragma once
// Hyperlinks of a document, as a utility on the utility boss. Commands have one reference
// for the caller (null when the arguments cannot make one); after processing, the item
// list of a creating command holds the new object. Each is one undoable change.
// Names are free text. Destination and bookmark names are unique: a name that is taken
// fails the command. Sources and hyperlinks are named after what they link, which repeats.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/HyperlinkIDs.h"

class ICommand;
class IDataBase;

class IHyperlinkUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHYPERLINKUTILS;

    // A source over [start, end) of the story's primary thread; an empty range fails.
    virtual ICommand* CreateTextSourceCmd(const UIDRef& story, int32 start, int32 end, const PMString& name) const = 0;
    // A source on a page item that has a hyperlink source reference; the item keeps one
    // source, so a source it had goes, with the hyperlink starting from it.
    virtual ICommand* CreatePageItemSourceCmd(const UIDRef& item, const PMString& name) const = 0;
    virtual ICommand* CreateURLDestinationCmd(IDataBase* db, const PMString& name, const PMString& url) const = 0;
    // A page of the same document.
    virtual ICommand* CreatePageDestinationCmd(IDataBase* db, const PMString& name, UID page) const = 0;
    // A destination in `db` standing for `destination`, a destination of another document
    // that has a file.
    virtual ICommand* CreateExternalDestinationCmd(IDataBase* db, const PMString& name,
                                                   const UIDRef& destination) const = 0;
    // The position `at` of the story's primary thread.
    virtual ICommand* CreateTextAnchorCmd(const UIDRef& story, int32 at, const PMString& name) const = 0;
    // A source may belong to one hyperlink only.
    virtual ICommand* CreateHyperlinkCmd(const UIDRef& source, UID destination, const PMString& name) const = 0;
    virtual ICommand* SetHyperlinkDestinationCmd(const UIDRef& hyperlink, UID destination) const = 0;
    virtual ICommand* CreateBookmarkCmd(const UIDRef& destination, const PMString& name) const = 0;
    // Deletes a hyperlink object; a source or destination goes with the hyperlinks and
    // bookmarks that use it.
    virtual ICommand* DeleteCmd(const UIDRef& object) const = 0;
    // The objects of one document, in one change; one that is gone already fails it.
    virtual ICommand* DeleteCmd(const UIDList& objects) const = 0;

    // The source that starts at `at` of the story, or kInvalidUID.
    virtual UID FindSourceAt(const UIDRef& story, int32 at) const = 0;
    // The sources that overlap [start, start + length) of the story, in text order.
    virtual UIDList GetSourcesInRange(const UIDRef& story, int32 start, int32 length) const = 0;
    // The source of the page item (its hyperlink source reference), or kInvalidUID.
    virtual UID GetPageItemSource(const UIDRef& item) const = 0;
    // The hyperlink starting from the source, or kInvalidUID.
    virtual UID GetHyperlinkOfSource(const UIDRef& source) const = 0;
    // The object of that kind (a kHyperlink...Boss) and exact name, or kInvalidUID.
    virtual UID FindByName(IDataBase* db, ClassID kind, const PMString& name) const = 0;
};
