#pragma once
// One hyperlink object of a document. Its kind is its boss: a text source (a named range
// of a story, which follows the story's edits), a page-item source (a named page item), a destination (a URL, a page, or a text
// anchor: a position of a story, which follows edits too), a hyperlink (a source and a
// destination) or a bookmark (a destination). Changed only by the hyperlink command.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/HyperlinkIDs.h"

class IHyperlinkObject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHYPERLINKOBJECT;

    // kExternalDestination: a destination of another document; GetURL answers that document's
    // file and the destination's name there, as "<file>#<name>".
    enum DestinationKind : int32 {
        kNoDestination = 0,
        kURLDestination = 1,
        kPageDestination = 2,
        kTextAnchor = 3,
        kExternalDestination = 4,
    };

    virtual PMString GetName() const = 0;
    // A text source: its story and [start, end); a text anchor: its story and position (start = end).
    virtual UID GetStoryUID() const = 0;
    // A page-item source: its page item (kInvalidUID for the other kinds).
    virtual UID GetPageItemUID() const = 0;
    virtual int32 GetStart() const = 0;
    virtual int32 GetEnd() const = 0;
    virtual DestinationKind GetDestinationKind() const = 0;
    virtual PMString GetURL() const = 0;
    virtual UID GetPageUID() const = 0;
    // A hyperlink: its source; a hyperlink or bookmark: its destination (kInvalidUID: none).
    virtual UID GetSourceUID() const = 0;
    virtual UID GetDestinationUID() const = 0;
};
