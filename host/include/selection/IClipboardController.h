#pragma once
// The application's clipboard, on the session (the host's execution context). What was
// copied last lives in a scrap database of the clipboard's own, whose root lists the copied
// stories (IStoryList, 0x238). Copied text is the text flavour: one scrap story holding the
// text, with copies of the tables anchored in it (cell texts). Copied table cells are the
// table flavour: one scrap story holding just a table of those cells. Each copy replaces
// what the clipboard held. A plug-in can also write a text copy itself into a scrap story
// the clipboard prepares for it. What it holds pastes into any story, tables and all.

#include "base/GridArea.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class IDataBase;

using PMFlavor = uint32;
constexpr PMFlavor kPMTextFlavor{0x504D5458};   // "PMTX": formatted text of a story
constexpr PMFlavor kPMTableFlavor{0x504D5442};  // "PMTB": table cells

// One flavour's handler of the clipboard.
class IClipboardScrapHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLIPBOARDSCRAPHANDLER;

    virtual PMFlavor GetFlavor() const = 0;
    // Whether the clipboard holds nothing of this flavour.
    virtual bool16 IsEmpty() const = 0;
};

// On the text flavour's handler: the scrap story.
class ITextScrapData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSCRAPDATA;

    // The story in the clipboard's scrap database; UIDRef::gNull when the clipboard holds no text.
    virtual UIDRef GetStoryRef() const = 0;
    // For the clipboard's copies.
    virtual void SetStoryRef(const UIDRef& story) = 0;
};

class IClipboardController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLIPBOARDCONTROLLER;

    // The handler of what was copied last (one reference); null while the clipboard is empty.
    virtual IClipboardScrapHandler* QueryActiveScrapHandler() const = 0;
    // The handler of `flavor` (one reference): text or table; null for any other.
    virtual IClipboardScrapHandler* QueryHandler(PMFlavor flavor) const = 0;
    // Null while the clipboard is empty.
    virtual IDataBase* GetScrapDataBase() const = 0;

    // Copies [start, start + length) of `story`'s primary thread (text flavour). A range
    // outside the thread copies nothing and fails, leaving the clipboard as it was.
    virtual ErrorCode CopyText(const UIDRef& story, int32 start, int32 length) = 0;
    // Copies the cells of `area` of `table` (table flavour); an area without a cell of the
    // table fails, leaving the clipboard as it was.
    virtual ErrorCode CopyTable(const UIDRef& table, const GridArea& area) = 0;
    // A text copy the caller writes: an empty story in a new scrap database, which the
    // caller fills (text, tables) until EndTextCopy. The clipboard holds what it held until
    // then; a second BeginTextCopy drops the first copy's story.
    virtual UIDRef BeginTextCopy() = 0;
    // `keep`: the story becomes what the clipboard holds (text flavour); otherwise (a copy
    // that failed) it goes and the clipboard stays as it was. kFailure without a copy begun.
    virtual ErrorCode EndTextCopy(bool16 keep) = 0;
    // Inserts what the clipboard holds at `at` of `story`'s primary thread, in one step of
    // the story's document: the copied text with each table anchored in it again, cells and
    // all; copied cells as a table of their own. kFailure, the story as it was, when the
    // clipboard is empty or `at` lies outside the thread. The clipboard keeps its copy.
    virtual ErrorCode PasteText(const UIDRef& story, int32 at) = 0;
    virtual void Clear() = 0;
};
